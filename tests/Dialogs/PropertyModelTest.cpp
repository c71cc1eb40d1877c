/*
 * Checks the property editor's item model, the tree of keys below it, the conversion of stored
 * values to variants, and the model built for a selection of several widgets. The model takes its
 * rows from a tree of groups and keys and asks a value source for what each row shows, so the
 * tests feed it from an in-memory source and read the writes back from there. Values are looked up
 * when data or flags is called, which lets a test change the source after the model exists. The
 * tests address rows by group and key, or by position in the order the tree was built.
 */
#include "Model/PropertyKeyTable.h"
#include "View/Utility/Images/ImageReference.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/Properties/ModelProperties.h"
#include "View/Utility/Properties/ModelPropertiesForMixedWidget.h"
#include "View/Utility/Properties/ModelPropertiesFunc.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Utility/Properties/PropertyItemData.h"
#include "View/Utility/Properties/PropertyValueConversions.h"
#include "View/Utility/Properties/PropertyValueSource.h"
#include "View/Utility/Text/StringConversions.h"
#include "tests/Dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;
using Key = DictionaryType::Key;
using TextPair = QPair<QString, QString>;

// Values held per key and index; records every write and may refuse edits.
class RecordingSource : public PropertyValueSource
{
public:
    // An unknown key or an index past the held values gives an invalid QVariant, the source's way
    // to say that there is no value. The index is expected to be zero or more.
    QVariant value(Key key, int index) const override
    {
        const auto found = values.find(key);
        return found == values.end() || index >= static_cast<int>(found->second.size()) ? QVariant()
                                                                                        : found->second[index];
    }
    int valueCount(Key key) const override
    {
        const auto found = values.find(key);
        return found == values.end() ? 0 : static_cast<int>(found->second.size());
    }
    // The write is logged but not stored in values, so a later read still returns the old value
    // and the tests inspect writes instead.
    void setValue(Key key, int index, const QVariant& value, int extra) override
    {
        writes.push_back({key, index, value, extra});
    }
    // Refusal goes by key alone; the index plays no part.
    bool mayEdit(Key key, int) const override { return refused.count(key) == 0; }
    std::uint32_t query(int number, Key key, int index) const override
    {
        // Folds the three arguments into one number, so a test can tell that they were passed
        // through: number 1, key 5 and index 2 give 1007.
        return static_cast<std::uint32_t>(number * 1000 + key + index);
    }

    // setValue fills this with a braced list, so the order of the fields must match the order
    // there.
    struct Write
    {
        Key key;
        int index;
        QVariant value;
        int extra;
    };
    std::map<Key, std::vector<QVariant>> values;
    std::set<Key> refused;
    std::vector<Write> writes;
};

// A tree of a typical button: General (name), Control (address, channel X)
// and Position/Appearance (x, width, font, border style).
std::unique_ptr<PropertiesTreeItem> buttonTree()
{
    // The returned pointer owns the whole tree; the pointers from addChild only refer into it. The
    // order of the calls sets the rows: General is 0, Control 1 and Appearance 2, and several
    // tests rely on these numbers.
    auto root = PropertiesTreeItem::create(PropertiesTreeItem::rootKey, nullptr);
    PropertiesTreeItem* general = PropertiesTreeItem::addChild(root.get(), GROUP_GENERAL);
    PropertiesTreeItem::addChild(general, WIDGET_GENERAL_NAME);
    PropertiesTreeItem* control = PropertiesTreeItem::addChild(root.get(), GROUP_CONTROL);
    PropertiesTreeItem::addChild(control, WIDGET_CONTROL_ONVALUE);
    PropertiesTreeItem::addChild(control, WIDGET_CONTROL_CHANNELX);
    PropertiesTreeItem* appearance = PropertiesTreeItem::addChild(root.get(), GROUP_APPEARANCE);
    for (const Key key : {WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_SIZEWIDTH, WIDGET_LABEL_FONT,
                          WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE})
        PropertiesTreeItem::addChild(appearance, key);
    return root;
}

struct ModelFixture : ::testing::Test
{
    // The model already exists when this body runs, but it reads the source only on request, so
    // filling it here is early enough.
    ModelFixture()
    {
        source.values[WIDGET_GENERAL_NAME] = {QStringLiteral("Mute")};
        source.values[WIDGET_CONTROL_ONVALUE] = {QStringLiteral("1")};
        // A channel is held as a pair: the first text is shown in the name column, the second in
        // the value column.
        source.values[WIDGET_CONTROL_CHANNELX] = {QVariant::fromValue(TextPair(QStringLiteral("Input"), QStringLiteral("3")))};
        source.values[WIDGET_APPEARANCE_POSITIONX] = {40};
        source.values[WIDGET_APPEARANCE_SIZEWIDTH] = {120};
        source.values[WIDGET_LABEL_FONT] = {QStringLiteral("Noto Sans,26,-1,5,50,0,0,0,0,0")};
        source.values[WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE] = {QStringLiteral("ID_RESSTR_LISTS_EXPANSIONMODE_FULL")};
    }

    // Finds a row by its keys, so that tests need not know its position. Children hang below
    // column 0 of their group, hence the fixed 0 for the group index; the column argument applies
    // to the result alone. A missing key gives an invalid index.
    QModelIndex row(Key group, Key key, int column) const
    {
        for (int g = 0; g < model.rowCount(); ++g) {
            const QModelIndex groupIndex = model.index(g, 0);
            if (model.itemOf(groupIndex)->key() != group)
                continue;
            for (int r = 0; r < model.rowCount(groupIndex); ++r) {
                const QModelIndex index = model.index(r, column, groupIndex);
                if (model.itemOf(index)->key() == key)
                    return index;
            }
        }
        return QModelIndex();
    }

    // The source and the counter are declared before the model, which holds a pointer to the one
    // and a callback that changes the other. Members are destroyed in reverse order, so both
    // outlive the model.
    RecordingSource source;
    int modifiedMarks = 0;
    ModelProperties model {buttonTree(), &source, [this] { ++modifiedMarks; }};
};

TEST_F(ModelFixture, NavigatesGroupsAndRows)
{
    EXPECT_EQ(model.rowCount(), 3) << "the groups under the root";
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 2);
    const QModelIndex width = row(GROUP_APPEARANCE, WIDGET_APPEARANCE_SIZEWIDTH, 1);
    ASSERT_TRUE(width.isValid());
    // Appearance is the third group, so its row is 2. The root itself has no index, which is why
    // the parent of a group is invalid.
    EXPECT_EQ(model.parent(width).row(), 2);
    EXPECT_FALSE(model.parent(model.parent(width)).isValid());
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Property"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Value"));
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
}

TEST_F(ModelFixture, ShowsEachKindOfValue)
{
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(),
              Common::tr(QString::fromStdString(Common::propertyDisplayNameId(GROUP_GENERAL))));
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DisplayRole).isValid()) << "a group has no value";
    EXPECT_EQ(model.data(row(GROUP_GENERAL, WIDGET_GENERAL_NAME, 1), Qt::DisplayRole).toString(), QStringLiteral("Mute"));
    const QModelIndex font = row(GROUP_APPEARANCE, WIDGET_LABEL_FONT, 1);
    // The display text keeps just the family and the size from the stored font description, while
    // the edit role returns the description whole, so an editor loses none of its other fields.
    EXPECT_EQ(model.data(font, Qt::DisplayRole).toString(), QStringLiteral("Noto Sans 26"));
    EXPECT_EQ(model.data(font, Qt::EditRole).toString(), QStringLiteral("Noto Sans,26,-1,5,50,0,0,0,0,0"));
    const QModelIndex border = row(GROUP_APPEARANCE, WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, 1);
    EXPECT_EQ(model.data(border, Qt::EditRole).toString(), QStringLiteral("ID_RESSTR_LISTS_EXPANSIONMODE_FULL"));
    EXPECT_EQ(model.data(border, Qt::DisplayRole).toString(), QStringLiteral("Full")) << "translated for display";
    const QModelIndex width = row(GROUP_APPEARANCE, WIDGET_APPEARANCE_SIZEWIDTH, 1);
    // Only the ending is compared, which leaves the format of the number open.
    EXPECT_TRUE(model.data(width, Qt::DisplayRole).toString().endsWith(Common::propertyUnitSuffix(WIDGET_APPEARANCE_SIZEWIDTH)));
    EXPECT_EQ(model.data(row(GROUP_CONTROL, WIDGET_CONTROL_CHANNELX, 0), Qt::DisplayRole).toString(), QStringLiteral("Input"));
    EXPECT_EQ(model.data(row(GROUP_CONTROL, WIDGET_CONTROL_CHANNELX, 1), Qt::DisplayRole).toString(), QStringLiteral("3"));
    // A role of keyRoleBase plus a key lets a caller read another property through any valid row:
    // here the width row returns the name.
    EXPECT_EQ(model.data(width, ModelProperties::keyRoleBase + WIDGET_GENERAL_NAME).toString(), QStringLiteral("Mute"))
        << "a key role reads that key";
}

// A controller's pass codes are shown masked; the editor alone gets the code.
TEST(PassCodeRows, ShowAMaskAndEditTheCode)
{
    auto root = PropertiesTreeItem::create(PropertiesTreeItem::rootKey, nullptr);
    PropertiesTreeItem* general = PropertiesTreeItem::addChild(root.get(), GROUP_GENERAL);
    PropertiesTreeItem::addChild(general, CONTROLLER_ADMINCODE);
    PropertiesTreeItem::addChild(general, CONTROLLER_UNLOCKCODE);
    RecordingSource source;
    source.values[CONTROLLER_ADMINCODE] = {QStringLiteral("4711")};
    source.values[CONTROLLER_UNLOCKCODE] = {QString()};
    ModelProperties model {std::move(root), &source, nullptr};
    // The rows follow the order of the addChild calls: the admin code is row 0 of the single
    // group, the unlock code row 1.
    const QModelIndex admin = model.index(0, 1, model.index(0, 0));
    for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
        EXPECT_EQ(model.data(admin, role).toString(), QStringLiteral("****")) << role;
    // The code has as many characters as the mask has stars, so this test does not settle whether
    // the mask follows the length of the code.
    EXPECT_EQ(model.data(admin, Qt::EditRole).toString(), QStringLiteral("4711"));
    EXPECT_TRUE(model.data(model.index(1, 1, model.index(0, 0)), Qt::DisplayRole).toString().isEmpty())
        << "no code set";
}

// A parameter key held by several parameters shows its first value with
// "..." and cannot be edited; with one value it is shown as it is.
TEST_F(ModelFixture, SharedParameterValuesAreMarkedAndLocked)
{
    const QModelIndex address = row(GROUP_CONTROL, WIDGET_CONTROL_ONVALUE, 1);
    EXPECT_EQ(model.data(address, Qt::DisplayRole).toString(), QStringLiteral("1"));
    EXPECT_TRUE(model.flags(address) & Qt::ItemIsEditable);
    // The index taken above stays usable, because only the values change and not the tree. Three
    // values now turn the text from 1 into 1... and take the editable flag away.
    source.values[WIDGET_CONTROL_ONVALUE] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    EXPECT_EQ(model.data(address, Qt::DisplayRole).toString(), QStringLiteral("1..."));
    EXPECT_FALSE(model.flags(address) & Qt::ItemIsEditable);
}

TEST_F(ModelFixture, EditabilityFollowsTheSourceAndTheKey)
{
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable) << "a group";
    EXPECT_FALSE(model.flags(row(GROUP_GENERAL, WIDGET_GENERAL_NAME, 0)) & Qt::ItemIsEditable) << "the name column";
    source.refused.insert(WIDGET_GENERAL_NAME);
    EXPECT_FALSE(model.flags(row(GROUP_GENERAL, WIDGET_GENERAL_NAME, 1)) & Qt::ItemIsEditable);
    // With the second half of the pair empty the row loses all its flags, so it is disabled and
    // not merely read-only.
    source.values[WIDGET_CONTROL_CHANNELX] = {QVariant::fromValue(TextPair(QStringLiteral("Input"), QString()))};
    EXPECT_EQ(model.flags(row(GROUP_CONTROL, WIDGET_CONTROL_CHANNELX, 1)), Qt::NoItemFlags);
    // A model without a source must still answer: its rows are not editable and query returns
    // noAnswer.
    ModelProperties detached(buttonTree(), nullptr, nullptr);
    EXPECT_FALSE(detached.flags(detached.index(0, 1, detached.index(0, 0))) & Qt::ItemIsEditable);
    EXPECT_EQ(detached.query(1, 5, 0), ModelProperties::noAnswer);
    EXPECT_EQ(model.query(1, 5, 2), 1007u);
}

TEST_F(ModelFixture, EditsReachTheSourceInTheirForm)
{
    const QModelIndex channel = row(GROUP_CONTROL, WIDGET_CONTROL_CHANNELX, 1);
    // The editor hands over just the new channel 5. The model joins it with the name it reads from
    // the source, so the write carries the full pair Input and 5, and the 9 arrives as the extra
    // argument.
    ASSERT_TRUE(model.setData(channel, QVariant::fromValue(PropertyItemData(QStringLiteral("5"), 9)), Qt::EditRole));
    ASSERT_EQ(source.writes.size(), 1u);
    EXPECT_EQ(source.writes[0].value.value<TextPair>(), TextPair(QStringLiteral("Input"), QStringLiteral("5")));
    EXPECT_EQ(source.writes[0].extra, 9);
    const QModelIndex name = row(GROUP_GENERAL, WIDGET_GENERAL_NAME, 1);
    ASSERT_TRUE(model.setData(name, QVariant::fromValue(PropertyItemData(QStringLiteral("x"), 0)),
                              ModelProperties::keyRoleBase + WIDGET_LABEL_TEXT));
    EXPECT_EQ(source.writes[1].key, WIDGET_LABEL_TEXT) << "a key role writes that key at the row's index";
    EXPECT_FALSE(model.setData(name, QStringLiteral("plain text"), Qt::EditRole)) << "no PropertyItemData";
    // This call is refused for its role, yet it counts as a modification. The three marks below
    // come from the channel, the key role and this call; the plain text adds none, and only the
    // first two reach the source.
    EXPECT_FALSE(model.setData(name, QVariant::fromValue(PropertyItemData(QStringLiteral("y"), 0)), Qt::DisplayRole));
    EXPECT_EQ(source.writes.size(), 2u);
    EXPECT_EQ(modifiedMarks, 3) << "every accepted value marks the project, also one the role refuses";
}

TEST(PropertiesTree, KeyPathsInsertionAndPruning)
{
    auto root = buttonTree();
    // A path starts below the root, so its first key names a group. An empty path or an unknown
    // key finds nothing.
    PropertiesTreeItem* x = root->findItemByKeyPath({GROUP_APPEARANCE, WIDGET_APPEARANCE_POSITIONX});
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->row(), 0);
    EXPECT_EQ(root->findItemByKeyPath({}), nullptr);
    EXPECT_EQ(root->findItemByKeyPath({GROUP_APPEARANCE, WIDGET_LABEL_TEXT}), nullptr);
    EXPECT_EQ(root->child(-1), nullptr);
    EXPECT_EQ(root->child(3), nullptr);

    PropertiesTreeItem* appearance = root->findItemByKeyPath({GROUP_APPEARANCE});
    // The last argument names the sibling to insert behind. WIDGET_LABEL_TEXT is not in this
    // group, so nothing is inserted and the count stays at 4; behind position X the new item lands
    // in row 1.
    EXPECT_EQ(PropertiesTreeItem::insertChild(appearance, WIDGET_APPEARANCE_POSITIONY, WIDGET_LABEL_TEXT), nullptr);
    EXPECT_EQ(appearance->childCount(), 4);
    ASSERT_NE(PropertiesTreeItem::insertChild(appearance, WIDGET_APPEARANCE_POSITIONY, WIDGET_APPEARANCE_POSITIONX),
              nullptr);
    EXPECT_EQ(appearance->child(1)->key(), WIDGET_APPEARANCE_POSITIONY);

    root->removeItemByKeyPath({GROUP_CONTROL, WIDGET_CONTROL_CHANNELX});
    EXPECT_EQ(root->findItemByKeyPath({GROUP_CONTROL})->childCount(), 1);
    // This leaves one row in Appearance and none in the other two groups. The item behind x is
    // removed here, so that pointer must not be used from now on; appearance stays valid, as its
    // group survives both steps.
    root->keepOnlyKeys({WIDGET_APPEARANCE_SIZEWIDTH});
    EXPECT_EQ(root->childCount(), 3) << "groups stay, emptied or not";
    EXPECT_EQ(appearance->childCount(), 1);
    root->removeEmptyGroups();
    EXPECT_EQ(root->childCount(), 1);
    PropertiesTreeItem* channels = PropertiesTreeItem::addChild(root.get(), GROUP_CONTROL);
    // The group is new and empty, so the three rows counted next all come from this call.
    PropertiesTreeItem::addChildrenForKeyRange(channels);
    EXPECT_EQ(channels->childCount(), 3);
}

TEST(PropertyValues, ConvertBetweenDictionaryValuesAndVariants)
{
    EXPECT_EQ(Common::propertyValueToVariant(WIDGET_GENERAL_VISIBLE, true).toString(), QStringLiteral("Yes"));
    EXPECT_EQ(Common::propertyValueToVariant(WIDGET_GENERAL_VISIBLE, false).toString(), QStringLiteral("No"));
    // The stored type has to match: an int 1 is not taken for true but gives an invalid variant.
    EXPECT_FALSE(Common::propertyValueToVariant(WIDGET_GENERAL_VISIBLE, 1).isValid()) << "another type";
    EXPECT_EQ(boost::any_cast<bool>(Common::variantToPropertyValue(WIDGET_GENERAL_VISIBLE, QStringLiteral("Yes"))), true);
    // The text is compared with its case, and anything but the exact word counts as false instead
    // of raising an error.
    EXPECT_EQ(boost::any_cast<bool>(Common::variantToPropertyValue(WIDGET_GENERAL_VISIBLE, QStringLiteral("yes"))), false);
    // An image is stored as a pair of a type id and a number. It becomes an image reference for
    // the editor and must turn back into the same pair.
    const QVariant image = Common::propertyValueToVariant(
        WIDGET_APPEARANCE_BUTTON_ONIMAGE, std::make_pair(std::string("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS"), 7));
    EXPECT_TRUE(image.value<ImageReference>() == Common::projectImageReference(7));
    using ImagePair = std::pair<std::string, int>;
    // any_cast throws unless the type matches exactly. The alias also keeps the comma of the pair
    // type from splitting the macro's arguments.
    EXPECT_EQ(boost::any_cast<ImagePair>(Common::variantToPropertyValue(WIDGET_APPEARANCE_BUTTON_ONIMAGE, image)),
              ImagePair("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", 7));
    // A colour is itself a dictionary with one entry per component. Four different numbers reveal
    // swapped components, alpha included.
    DictionaryType colour;
    colour.set(COLOR_RED, 0, 10);
    colour.set(COLOR_GREEN, 0, 20);
    colour.set(COLOR_BLUE, 0, 30);
    colour.set(COLOR_ALPHA, 0, 40);
    EXPECT_EQ(Common::propertyValueToVariant(WIDGET_LABEL_COLOR, colour).value<QColor>(), QColor(10, 20, 30, 40));
    EXPECT_EQ(Common::propertyValueToVariant(WIDGET_APPEARANCE_SIZEWIDTH, 120).toInt(), 120);
}

// A selection with a line has no colour row; channels shared by all
// selected widgets (all with labels) add a control group.
class FakeSelected : public ModelPropertiesForMixedWidget::SelectedWidget
{
public:
    // Model and parameter are empty by default, which describes a widget that is bound to no
    // device parameter.
    FakeSelected(std::string type, bool label, std::string model = {}, std::string parameter = {})
        : m_type(std::move(type)), m_label(label), m_model(std::move(model)), m_parameter(std::move(parameter))
    {
    }
    // Just the widget type is answered; other keys give an empty any, as if the widget did not
    // hold them.
    boost::any value(Key key) const override { return key == WIDGET_GENERAL_TYPE ? boost::any(m_type) : boost::any(); }
    // The parameter count follows from the constructor argument: 1 when a parameter was given,
    // otherwise 0.
    int valueCount(Key key) const override { return key == WIDGET_CONTROL_PARAMETERID && !m_parameter.empty() ? 1 : 0; }
    std::string deviceModelName() const override { return m_model; }
    std::string parameterId() const override { return m_parameter; }
    bool hasLabel() const override { return m_label; }

private:
    std::string m_type;
    bool m_label;
    std::string m_model;
    std::string m_parameter;
};

TEST(MixedSelection, RowsFollowWhatTheWidgetsShare)
{
    FacadeRig rig(QZCController::kKioskApplication, true);
    // The cache outlives a single test, so it is emptied first; otherwise entries from earlier
    // tests would spoil the count at the end.
    ModelPropertiesFunc::clearCache();
    RecordingSource source;
    const FakeSelected line("ID_RESSTR_WIDGETTYPE_LINE", false);
    const FakeSelected slider("ID_RESSTR_WIDGETTYPE_SLIDER", true, "DZM-16", "InCh/Fader");
    const FakeSelected other("ID_RESSTR_WIDGETTYPE_SLIDER", true, "DZM-16", "InCh/Fader");

    // One widget without a label is enough to leave out the colour row, even though the slider has
    // one.
    auto mixed = ModelPropertiesForMixedWidget::buildModel(&source, {&line, &slider}, *rig.facade, nullptr);
    EXPECT_EQ(mixed->rowCount(), 1) << "position and appearance only";
    EXPECT_EQ(mixed->root()->findItemByKeyPath({GROUP_APPEARANCE, WIDGET_APPEARANCE_ONCOLOR}), nullptr);
    EXPECT_EQ(mixed->root()->findItemByKeyPath({GROUP_APPEARANCE})->childCount(), 8);

    auto labelled = ModelPropertiesForMixedWidget::buildModel(&source, {&slider, &other}, *rig.facade, nullptr);
    PropertiesTreeItem* colour = labelled->root()->findItemByKeyPath({GROUP_APPEARANCE, WIDGET_APPEARANCE_ONCOLOR});
    // ASSERT guards the dereference on the next line.
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->displayNameId(), "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR");
    EXPECT_NE(labelled->root()->findItemByKeyPath({GROUP_LABEL, WIDGET_LABEL_MARGIN}), nullptr);
    EXPECT_EQ(labelled->source(), &source);
    // The expected value is asked from shareChannel and not written down, so the test demands that
    // the channel row is present exactly when the channel is shared, whichever the answer is.
    const bool shareX = ModelPropertiesForMixedWidget::shareChannel({&slider, &other}, *rig.facade, true);
    EXPECT_EQ(labelled->root()->findItemByKeyPath({GROUP_CONTROL, WIDGET_CONTROL_CHANNELX}) != nullptr, shareX);
    // Both sliders name the same model and parameter, so all the lookups above share one cache
    // entry.
    EXPECT_EQ(ModelPropertiesFunc::cachedCount(), 1u) << "one specification lookup per model and parameter";
}

} // namespace
