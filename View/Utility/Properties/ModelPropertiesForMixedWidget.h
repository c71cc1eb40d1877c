#pragma once

#include "Model/DictionaryType.h"

#include <boost/any.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ControllerFacade;
class ModelProperties;
class PropertyValueSource;

// The property model of a selection of several widgets of different kinds:
// only what they all share (position and appearance, the label when all
// have one, the channels when they share them).
class ModelPropertiesForMixedWidget
{
public:
    using Key = DictionaryType::Key;

    // What the model asks of each selected widget.
    class SelectedWidget
    {
    public:
        virtual ~SelectedWidget() = default;
        virtual boost::any value(Key key) const = 0;
        virtual int valueCount(Key key) const = 0;
        // The model name and parameter id of the widget's first parameter.
        virtual std::string deviceModelName() const = 0;
        virtual std::string parameterId() const = 0;
        virtual bool hasLabel() const = 0;
    };

    virtual ~ModelPropertiesForMixedWidget() = default;

    // A new model over the source for the selection; each call builds its
    // own, so a model never outlives the source it shows.
    static std::unique_ptr<ModelProperties> buildModel(PropertyValueSource* source,
                                                       const std::vector<const SelectedWidget*>& widgets,
                                                       ControllerFacade& controller,
                                                       std::function<void()> markModified);

    // Whether the widgets share one channel on the axis.
    static bool shareChannel(const std::vector<const SelectedWidget*>& widgets, ControllerFacade& controller,
                             bool isX);
};
