/*
 * Keeps property models for one widget kind and returns the one that fits the current selection.
 * models() reduces the selection to a controller kind, a mode and a several-parameter flag, looks
 * up the pair for these three, and builds it from the factory's tree if it is new. The lookup key
 * does not name the factory, so a cache has to stay with one widget kind.
 */
#include "View/Widgets/PropertyModelCache.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ModelProperties.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/IWidgetFactory.h"

#include <algorithm>

namespace {

// Has to match PlayerPanelFactory::touchPanel, which is protected there.
constexpr int touchPanelType = 2;

DictionaryType treeDictionaryOf(const PropertyModelModes& modes, const std::string& mode, bool severalParameters)
{
    DictionaryType dictionary;
    if (modes.key)
        dictionary.set(*modes.key, 0, mode);
    // The flag can be dereferenced because usesSeveralParameterPair returns true only when the
    // kind has one.
    if (severalParameters)
        dictionary.set(*modes.severalParametersFlag, 0, true);
    return dictionary;
}

// Whether the kind keeps a several-parameter pair and any selected widget
// (the given one when nothing is selected) has more than one parameter.
bool usesSeveralParameterPair(const PropertySelection& selection, const DictionaryType& given,
                              const PropertyModelModes& modes)
{
    if (!modes.severalParametersFlag)
        return false;
    const auto severalParameters = [](const DictionaryType& widget) {
        return widget.valueCount(WIDGET_CONTROL_PARAMETERID) > 1;
    };
    if (selection.widgets.empty())
        return severalParameters(given);
    return std::any_of(selection.widgets.begin(), selection.widgets.end(), severalParameters);
}

} // namespace

// Defined here because the header merely declares ModelProperties, and destroying the pairs'
// unique_ptr members needs the complete type.
PropertyModelCache::PropertyModelCache() = default;
PropertyModelCache::~PropertyModelCache() = default;

std::string PropertyModelCache::sharedMode(const PropertySelection& selection, const DictionaryType& given,
                                           const PropertyModelModes& modes)
{
    if (!modes.key || modes.modes.empty())
        return std::string();
    const auto modeOf = [&](const DictionaryType& widget) {
        const boost::any& value = widget.get(*modes.key, 0);
        // The pointer form of any_cast gives null for a value that is not a string, so such a
        // widget counts as having an empty mode instead of raising an exception.
        const std::string* text = boost::any_cast<std::string>(&value);
        return text ? *text : std::string();
    };
    std::vector<std::string> seen;
    if (selection.widgets.empty())
        seen.push_back(modeOf(given));
    for (const DictionaryType& widget : selection.widgets)
        seen.push_back(modeOf(widget));
    // With the modes A and B, a selection of B and B gives B, while A and B, or C and C, give A,
    // the first listed mode. seen holds at least one entry here, so front() is valid.
    const bool shared = std::all_of(seen.begin(), seen.end(), [&](const std::string& m) { return m == seen.front(); });
    const bool known = std::find(modes.modes.begin(), modes.modes.end(), seen.front()) != modes.modes.end();
    return shared && known ? seen.front() : modes.modes.front();
}

std::unique_ptr<ModelProperties> PropertyModelCache::buildModel(const PropertyTreeLayout& layout)
{
    auto root = PropertiesTreeItem::create(PropertiesTreeItem::rootKey, nullptr);
    for (const PropertyTreeLayout::Group& group : layout.groups()) {
        PropertiesTreeItem* parent = PropertiesTreeItem::addChild(root.get(), group.groupKey);
        for (const PropertyTreeLayout::Item& item : group.items) {
            std::optional<std::string> name;
            if (!item.displayNameId.empty())
                name = item.displayNameId;
            PropertiesTreeItem* child = PropertiesTreeItem::addChild(parent, item.key, name);
            // A marked item carries 1 as its further number.
            if (item.marked)
                child->setExtra(1);
        }
    }
    return std::make_unique<ModelProperties>(std::move(root), nullptr, std::function<void()>());
}

std::unique_ptr<ModelProperties> PropertyModelCache::makeFilteredPropertyModel(IWidgetFactory& factory,
                                                                               int controllerType,
                                                                               const DictionaryType& treeDictionary,
                                                                               const PropertySelection& selection)
{
    PropertyTreeLayout layout = factory.createPropertyTree(controllerType, treeDictionary);
    // With neither caption editable the general cut applies, which also removes the link mode and
    // the channel keys.
    if (selection.firstCaptionEditable || selection.secondCaptionEditable)
        return buildModel(PropertyTreeLayout::strippedForSelection(std::move(layout), selection.firstCaptionEditable,
                                                                   selection.secondCaptionEditable));
    return buildModel(PropertyTreeLayout::stripped(std::move(layout)));
}

ModelProperties* PropertyModelCache::models(IWidgetFactory& factory, int controllerType,
                                            const PropertySelection& selection, const DictionaryType& given,
                                            const PropertyModelModes& modes)
{
    const std::string mode = sharedMode(selection, given, modes);
    // With perControllerKind set, type 2 gives "touch" and type 3 gives "other"; without it both
    // share "all".
    const std::string kind = !modes.perControllerKind ? "all" : controllerType == touchPanelType ? "touch" : "other";
    const bool severalParameters = usesSeveralParameterPair(selection, given, modes);
    const DictionaryType treeDictionary = treeDictionaryOf(modes, mode, severalParameters);
    // try_emplace leaves an existing pair alone, and later insertions into a std::map do not move
    // it. Under "other" or "all" the full model reflects the controller type of the call that
    // built it.
    auto [entry, added] = m_pairs.try_emplace(PairKey(kind, mode, severalParameters));
    Pair& pair = entry->second;
    if (added) {
        PropertyTreeLayout layout = factory.createPropertyTree(controllerType, treeDictionary);
        // The full model has to be built before the layout is moved into stripped().
        pair.full = buildModel(layout);
        pair.several = buildModel(PropertyTreeLayout::stripped(std::move(layout)));
    } else if (modes.refilterSelection && selection.widgets.size() >= 2) {
        // Replacing the model destroys the previous one, so a several-widget pointer from an
        // earlier call must not be used after this.
        pair.several = makeFilteredPropertyModel(factory, controllerType, treeDictionary, selection);
    }
    return selection.widgets.size() < 2 ? pair.full.get() : pair.several.get();
}
