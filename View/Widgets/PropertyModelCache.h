#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/PropertyTreeLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class IWidgetFactory;
class ModelProperties;

// The widgets the property editor has selected, and whether its selection
// tests let the first and second channel captions be edited together.
struct PropertySelection
{
    std::vector<DictionaryType> widgets;
    bool firstCaptionEditable = false;
    bool secondCaptionEditable = false;
};

// Which property models a widget kind keeps: one pair per mode of the mode
// key (none: one pair), per controller kind (touch panel, other) or for
// every controller type, and whether the several-widget model is rebuilt
// for each selection. The first mode serves selections that mix modes.
// With a several-parameter flag each mode has a second pair, built from a
// tree dictionary that holds the flag set to true, which serves selections
// in which any widget has more than one parameter (the given dictionary's
// parameters when nothing is selected).
struct PropertyModelModes
{
    std::optional<DictionaryType::Key> key;
    std::vector<std::string> modes;
    bool perControllerKind = true;
    bool refilterSelection = false;
    std::optional<DictionaryType::Key> severalParametersFlag;
};

// The property editor's models of one widget kind, kept for the run: for
// each mode a full model (one widget selected) over the kind's tree and a
// model for several widgets over the tree without what widgets cannot share.
// The models are built on first use from a tree dictionary that holds only
// the mode key at the mode (and the several-parameter flag of its pair).
// Models carry no value source; the editor gives them the source of what it
// shows. GUI thread.
class PropertyModelCache
{
public:
    PropertyModelCache();
    ~PropertyModelCache();
    PropertyModelCache(const PropertyModelCache&) = delete;
    PropertyModelCache& operator=(const PropertyModelCache&) = delete;

    // The model for the selection: the full one for fewer than two widgets,
    // else the several-widget one (rebuilt for this selection when the kind
    // asks for it and the pair already existed). Owned by the cache.
    ModelProperties* models(IWidgetFactory& factory, int controllerType, const PropertySelection& selection,
                            const DictionaryType& given, const PropertyModelModes& modes);

    // The mode whose models serve the selection (the given dictionary's
    // when nothing is selected); empty without a mode key.
    static std::string sharedMode(const PropertySelection& selection, const DictionaryType& given,
                                  const PropertyModelModes& modes);
    // A model over the layout, without a value source.
    static std::unique_ptr<ModelProperties> buildModel(const PropertyTreeLayout& layout);
    // A several-widget model cut to what the selection can edit together.
    static std::unique_ptr<ModelProperties> makeFilteredPropertyModel(IWidgetFactory& factory, int controllerType,
                                                                      const DictionaryType& treeDictionary,
                                                                      const PropertySelection& selection);

private:
    struct Pair
    {
        std::unique_ptr<ModelProperties> full;
        std::unique_ptr<ModelProperties> several;
    };
    // Controller kind, mode, several parameters.
    using PairKey = std::tuple<std::string, std::string, bool>;
    std::map<PairKey, Pair> m_pairs;
};
