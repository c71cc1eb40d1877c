/*
 * Presents a tree of property items to Qt views as two columns, name and value. The tree gives the
 * structure, while the values come from a PropertyValueSource that may be null, in which case
 * cells have no values and nothing is editable. Reading goes from data() through shownValue(),
 * which formats a value by its key and role; data() then adds the mark for shared parameters and
 * prepares tool tips. Editing goes through flags(), which decides whether a cell opens, and
 * setData(), which turns the edit back into the stored form and hands it to the source.
 */
#include "View/Utility/Properties/ModelProperties.h"

#include "Model/PropertyKeyTable.h"
#include "View/Utility/Images/ImageReference.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Utility/Properties/PropertyItemData.h"
#include "View/Utility/Properties/PropertyValueSource.h"
#include "View/Utility/Images/ResourcePictures.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"

#include <QStringList>

namespace {

using TextPair = QPair<QString, QString>;

// The edit role belongs here because it passes through the same per-key branches of shownValue,
// which then give it the raw value instead of the formatted one.
bool isShownRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole;
}

bool isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::ToolTipRole;
}

} // namespace

ModelProperties::ModelProperties(std::unique_ptr<PropertiesTreeItem> root, PropertyValueSource* source,
                                 std::function<void()> markModified)
    : m_root(std::move(root))
    , m_source(source)
    , m_markModified(std::move(markModified))
{
    // Called before any edit can arrive, since setData compares the type of incoming variants with
    // this id.
    PropertyItemData::typeId();
}

ModelProperties::~ModelProperties() = default;

// Maps a column number to its caption and property key. A key may occur more than once: columns 6,
// 8 and 9 all use WIDGET_CONTROL_CHANNELX. Columns 1 and 2 carry key 1, which isParameterKey
// leaves out. The map is ordered, so iteration follows the column numbers.
const std::map<int, ModelProperties::ParameterColumn>& ModelProperties::parameterColumns()
{
    static const std::map<int, ParameterColumn> columns{
        {1, {"No.", 2, 1}},
        {2, {"Clear", 2, 1}},
        {3, {"Model", 2, WIDGET_CONTROL_MODEL}},
        {4, {"Device Identifier", 2, WIDGET_CONTROL_DEVICEIDENTIFIER}},
        {5, {"Parameter Address", 2, WIDGET_CONTROL_PARAMETERADDRESS}},
        {6, {"Channel (X)", 2, WIDGET_CONTROL_CHANNELX}},
        {7, {"Channel (Y)", 2, WIDGET_CONTROL_CHANNELY}},
        {8, {"Preset/Scene/Snapshot", 1, WIDGET_CONTROL_CHANNELX}},
        {9, {"No.", 2, WIDGET_CONTROL_CHANNELX}},
        {10, {"On Value", 2, WIDGET_CONTROL_ONVALUE}},
        {11, {"Off Value", 2, WIDGET_CONTROL_OFFVALUE}},
        {12, {"Press Value", 2, WIDGET_CONTROL_PRESSVALUE}},
    };
    return columns;
}

bool ModelProperties::isParameterKey(Key key)
{
    for (const auto& entry : parameterColumns()) {
        if (entry.second.key == key && key != 1)
            return true;
    }
    return false;
}

QPixmap ModelProperties::cellPixmap(const QString& resourcePath)
{
    return Common::resourcePixmap(resourcePath);
}

// Places the scaled picture at the right of the cell, centred vertically. QRect::right() is the
// last pixel inside, so a 16 by 16 picture in a cell at 0,0 of 100 by 20 starts at x = 99 - 16 =
// 83 and y = 2, leaving one pixel free at the right. A picture that can't be loaded gives a null
// rectangle.
QRect ModelProperties::cellIconRect(const QString& resourcePath, const QRect& cell)
{
    const QPixmap picture = cellPixmap(resourcePath);
    if (picture.isNull())
        return QRect();
    const int w = Common::scaledSize(picture.width());
    const int h = Common::scaledSize(picture.height());
    return QRect(cell.right() - w, cell.top() + (cell.height() - h) / 2, w, h);
}

// An invalid index stands for the hidden root. The cast relies on index() and parent() storing a
// PropertiesTreeItem in each index, so an index from another model must not be passed in.
PropertiesTreeItem* ModelProperties::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<PropertiesTreeItem*>(index.internalPointer()) : m_root.get();
}

QModelIndex ModelProperties::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    PropertiesTreeItem* child = itemOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

// Items directly below the root report no parent, because the root itself has no index. Other
// parents are given in column 0, the column under which rowCount() reports children.
QModelIndex ModelProperties::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    PropertiesTreeItem* parentItem = itemOf(index)->parent();
    if (!parentItem || parentItem == m_root.get())
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int ModelProperties::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() > 0)
        return 0;
    return itemOf(parent)->childCount();
}

// Fixed at two for each level; flags() and headerData() rely on column 1 being the value column.
int ModelProperties::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant ModelProperties::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return Common::tr(QStringLiteral("ID_RESSTR_SUBWINDOWPROPERTIES_HEADERPROPERTY"));
    if (section == 1)
        return Common::tr(QStringLiteral("ID_RESSTR_SUBWINDOWPROPERTIES_HEADERVALUE"));
    return QVariant();
}

QVariant ModelProperties::value(Key key, int index) const
{
    return m_source ? m_source->value(key, index) : QVariant();
}

int ModelProperties::valueCount(Key key) const
{
    return m_source ? m_source->valueCount(key) : 0;
}

// Without a source the result is noAnswer, not 0, so a caller can tell the two apart.
std::uint32_t ModelProperties::query(int number, Key key, int index) const
{
    return m_source ? m_source->query(number, key, index) : noAnswer;
}

// The invalid indexes name no single cell, and the empty role list means that any role may have
// changed.
void ModelProperties::refreshAll()
{
    Q_EMIT dataChanged(QModelIndex(), QModelIndex(), {});
}

// With two or more values behind one key a single cell can't stand for them all, so data() marks
// the text and flags() refuses editing.
bool ModelProperties::isSharedParameter(Key key) const
{
    return isParameterKey(key) && valueCount(key) >= 2;
}

// The order of the branches matters: channel keys, fonts, pass codes, numbers and translated
// values must be handled before the general return at the end, which gives the stored value as it
// is.
QVariant ModelProperties::shownValue(const PropertiesTreeItem& item, int column, int role) const
{
    const Key key = item.key();
    const QVariant v = value(key, 0);
    const bool valueColumn = item.isValueColumn(column);
    // A channel value is a pair of texts that fills both columns, so its name cell shows the first
    // text of the pair and not the item's display name. An editor receives the whole pair.
    if (Common::isChannelKey(key) && isShownRole(role)) {
        if (role == Qt::EditRole)
            return v;
        const TextPair pair = v.value<TextPair>();
        return column == 0 ? QVariant(pair.first) : valueColumn ? QVariant(pair.second) : QVariant();
    }
    if (valueColumn && isShownRole(role)) {
        // A font is stored as fields separated by commas, and "Arial,12,1" shows as "Arial 12".
        // The test for a comma guarantees that fields[1] exists.
        if (Common::isFontProperty(key) && v.toString().contains(QLatin1Char(','))) {
            if (role == Qt::EditRole)
                return v;
            const QStringList fields = v.toString().split(QLatin1Char(','));
            return fields[0] + QLatin1Char(' ') + fields[1];
        }
        // A pass code is never shown: a set code shows as a mask, and only
        // the editor receives its text.
        if (Common::isPassCodeProperty(key) && role != Qt::EditRole)
            return v.toString().isEmpty() ? QString() : QStringLiteral("****");
        const PropertyValueType type = Common::propertyValueType(key);
        // The editor gets the number without its unit suffix, so the user edits the bare figure;
        // both forms are already converted to the measurement unit.
        if (Common::isNonGroupKey(key) && (type == PropertyValueType::Integer || type == PropertyValueType::Real)) {
            const QString text = Common::displayInMeasurementUnit(key, v);
            return role == Qt::EditRole ? text : text + Common::propertyUnitSuffix(key);
        }
        if (Common::isTranslatedValueProperty(key))
            return role == Qt::EditRole ? v : QVariant(Common::tr(v.toString()));
    }
    // Roles above keyRoleBase carry a property key: keyRoleBase + 5 reads key 5, whichever item or
    // column the index points to. keyRoleBase itself is not such a role.
    if (role > keyRoleBase)
        return value(static_cast<Key>(role - keyRoleBase), 0);
    if (!isShownRole(role))
        return QVariant();
    if (item.isNameColumn(column))
        return Common::tr(Common::toQString(item.displayNameId()));
    if (valueColumn && Common::isNonGroupKey(key))
        return v;
    return QVariant();
}

QVariant ModelProperties::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const PropertiesTreeItem& item = *itemOf(index);
    QVariant result = shownValue(item, index.column(), role);
    // A parameter key held by several parameters shows its first value.
    if (isTextRole(role) && !result.toString().isEmpty() && item.isValueColumn(index.column()) && m_source
        && isSharedParameter(item.key()))
        result = result.toString() + QStringLiteral("...");
    // Values are the file's (names, captions): a view's tool tip shows them
    // as typed.
    if (role == Qt::ToolTipRole && result.userType() == QMetaType::QString)
        return Common::plainToolTip(result.toString());
    return result;
}

Qt::ItemFlags ModelProperties::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractItemModel::flags(index);
    if (!index.isValid() || index.column() != 1)
        return base;
    const PropertiesTreeItem& item = *itemOf(index);
    const Key key = item.key();
    // A channel row without a value text loses all its flags, so its value cell can be neither
    // selected nor edited.
    if (Common::isChannelKey(key) && data(index, Qt::DisplayRole).toString().isEmpty())
        return Qt::NoItemFlags;
    // The null test comes first because mayEdit is called on the source; the source has the last
    // word once the key itself allows editing.
    const bool editable = m_source && !isSharedParameter(key) && Common::isNonGroupKey(key)
        && !Common::isReadOnlyProperty(key) && m_source->mayEdit(key, item.valueIndex());
    return editable ? base | Qt::ItemIsEditable : base;
}

// Accepts edits wrapped in a PropertyItemData, or variants that convert to one; a plain value that
// does not convert is refused before anything is touched.
bool ModelProperties::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    PropertyItemData edit;
    if (value.userType() == PropertyItemData::typeId())
        edit = value.value<PropertyItemData>();
    else if (value.canConvert<PropertyItemData>())
        edit = value.value<PropertyItemData>();
    else
        return false;
    if (m_markModified)
        m_markModified();
    const PropertiesTreeItem& item = *itemOf(index);
    if (!m_source)
        return false;
    const int at = item.valueIndex();
    if (role == Qt::EditRole) {
        const Key key = item.key();
        QVariant stored = edit.value;
        if (Common::isChannelKey(key)) {
            // The stored pair is read back and just its second text replaced, so the first one,
            // shown in the name column, survives the edit.
            TextPair pair = m_source->value(key, at).value<TextPair>();
            pair.second = edit.value.toString();
            stored = QVariant::fromValue(pair);
        } else if (Common::isSizePositionProperty(key)) {
            // The user typed this number in the measurement unit, so it is converted back before
            // it is stored.
            stored = Common::fromMeasurementUnit(key, edit.value, QString());
        }
        m_source->setValue(key, at, stored, edit.extra);
        return true;
    }
    // The counterpart of the keyed read in shownValue: the role names the property to write and
    // the item supplies just the value index. The value is stored as given, without the channel or
    // unit conversion of the edit role.
    if (role > keyRoleBase) {
        m_source->setValue(static_cast<Key>(role - keyRoleBase), at, edit.value, edit.extra);
        return true;
    }
    return false;
}
