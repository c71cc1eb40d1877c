#pragma once

#include "View/Utility/Link/InstalledLink.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the view reads of a parameter's device specification, by (model,
// parameter id): its behaviour, its value table and how raw values, list
// positions and texts convert. Empty texts and lists when the model or the
// parameter is unknown. All calls come from the GUI thread.
class ValueTableLink : public InstalledLink<ValueTableLink>
{
public:
    virtual ~ValueTableLink() = default;

    virtual std::string behavior(const std::string& model, const std::string& parameterId) const = 0;
    virtual std::string commForm(const std::string& model, const std::string& parameterId) const = 0;
    virtual std::vector<std::string> physicalValues(const std::string& model, const std::string& parameterId) const = 0;
    virtual std::string minimumValue(const std::string& model, const std::string& parameterId) const = 0;
    virtual std::string maximumValue(const std::string& model, const std::string& parameterId) const = 0;
    virtual std::string physicalValueAtRatio(const std::string& model, const std::string& parameterId,
                                             float ratio) const = 0;
    // The list position of a display value; -1 when it is not in the list.
    virtual int parameterValueIndex(const std::string& model, const std::string& parameterId,
                                    const std::string& text) const = 0;
    virtual std::int32_t contactValueForPhysical(const std::string& model, const std::string& parameterId,
                                                 const std::string& text) const = 0;
    // (channel name, channel label) per channel of the parameter.
    virtual std::vector<std::pair<std::string, std::string>> channelCaptions(const std::string& model,
                                                                             const std::string& parameterId) const = 0;
    virtual std::string parameterName(const std::string& model, const std::string& parameterId) const = 0;
    virtual std::string commandAddress(const std::string& model, const std::string& parameterId) const = 0;
    virtual bool isReadOnly(const std::string& model, const std::string& parameterId) const = 0;
    // True when the specification marks the parameter as stateless.
    virtual bool isStatelessParameter(const std::string& model, const std::string& parameterId) const = 0;

    // The raw device value of every position of the parameter's value table.
    virtual std::vector<std::int32_t> contactValues(const std::string& model, const std::string& parameterId) const = 0;
    // The unit of an "Input" table; empty otherwise.
    virtual std::string inputUnit(const std::string& model, const std::string& parameterId) const = 0;
    // The "si_prefix" of an "Input" table: 'k' or 'm' scales a number read
    // without a unit or prefix letter; '\0' for none.
    virtual char inputSiPrefix(const std::string& model, const std::string& parameterId) const = 0;
    // The display text (with its unit) of the "Input" table entry a typed
    // number selects; empty when it selects none.
    virtual std::string translateValue(const std::string& model, const std::string& parameterId,
                                       const std::string& text) const = 0;
    // The scale marks of a level ("a" major, "b" middle, "c" minor): table
    // position -> mark text.
    virtual std::map<std::int32_t, std::string> scaleMap(const std::string& model, const std::string& parameterId,
                                                         const std::string& level) const = 0;
    // What the parameter's value table means: "Input", "List", "Meter";
    // empty when the model or the parameter is unknown.
    virtual std::string tableMeans(const std::string& model, const std::string& parameterId) const = 0;
    // The player's one-shot command key of a direct-play behaviour id; empty
    // for an id that is neither play nor pause.
    virtual std::string directPlayBehaviorCommand(const std::string& behaviorId) const = 0;
    // The play-target text of a direct-play request; it sends nothing.
    virtual std::string directPlayTarget(const std::string& targetId, const std::string& modeId,
                                         const std::string& targetName, bool fromTop,
                                         const std::string& intervalText) const = 0;
    // The sample (model, parameter id) a design preview of the widget type shows.
    virtual std::pair<std::string, std::string> widgetPreviewValue(const std::string& widgetType) const = 0;
};
