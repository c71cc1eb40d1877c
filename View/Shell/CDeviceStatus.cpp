/*
 * Reads the controller's device list through the facade and presents it twice: as rows of a pop-up
 * table and as one text with an icon for the title bar. The constructor puts the entries in order,
 * lets addRows fill the table and sizes the window from the height it returns. titleBarSummary is
 * static and fetches the list afresh, so it needs no open pop-up. Both go by the same state
 * numbers, 2 for not connected and 3 for connected.
 */
#include "View/Shell/CDeviceStatus.h"

#include "Controller/ControllerFacade.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/Text/TextBuilders.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSvgWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdint>

namespace {

constexpr int kConnected = 3;
constexpr int kNotConnected = 2;

// The position in this array is the column index that addRows writes to, so a reordering here must
// be matched there.
struct Column
{
    const char* headerId;
    int width;
};
const Column columns[] = {{"ID_RESSTR_DEVICESTATUS_LABELHEADERMODEL", 120},
                          {"ID_RESSTR_DEVICESTATUS_LABELHEADERDEVICELABEL", 120},
                          {"ID_RESSTR_DEVICESTATUS_LABELHEADERIDENTIFIER", 100},
                          {"ID_RESSTR_DEVICESTATUS_LABELHEADERIPADDRESS", 120},
                          {"ID_RESSTR_DEVICESTATUS_LABELHEADERSTATUS", 50}};

// The id may be stored as an unsigned or a signed integer; a signed one is converted, so -1
// becomes 4294967295. Another type or an empty value gives 0.
std::uint32_t entryId(const DictionaryType& entry)
{
    const boost::any& id = entry.get(DEVICE_ID);
    if (const auto* value = boost::any_cast<std::uint32_t>(&id))
        return *value;
    const int* value = boost::any_cast<int>(&id);
    return value ? static_cast<std::uint32_t>(*value) : 0;
}

// States 0 to 2 are grey whatever the emergency flag says; the flag chooses between red and green
// for state 3 alone. Other numbers, such as 4 or -1, give an empty path, and addRows then leaves
// the icon cell blank.
QString stateIcon(int state, bool emergency)
{
    if (state >= 0 && state <= kNotConnected)
        return QStringLiteral(":/images/top_bar_icon/kiosk/Device_gray.svg");
    if (state == kConnected)
        return emergency ? QStringLiteral(":/images/top_bar_icon/kiosk/Device_red.svg")
                         : QStringLiteral(":/images/top_bar_icon/kiosk/Device_green.svg");
    return QString();
}

QWidget* centredIcon(const QString& path)
{
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->addStretch();
    row->addWidget(new QSvgWidget(path));
    row->addStretch();
    return cell;
}

} // namespace

CDeviceStatus::CDeviceStatus(QWidget* parent) : QWidget(parent, Qt::Popup), m_table(new QTreeWidget(this))
{
    // The pop-up deletes itself when closed, so it must be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(styleSheet() + styleSheetDialog() + styleSheetScrollBar());
    m_table->setRootIsDecorated(false);
    m_table->header()->setStretchLastSection(false);
    Common::setApplicationFont(m_table, 0);
    m_table->setColumnCount(5);
    QStringList headers;
    for (const Column& column : columns)
        headers << Common::tr(QString::fromLatin1(column.headerId));
    m_table->setHeaderLabels(headers);
    // The column widths add up to 510, so the window is asked to be 512 wide.
    int width = 2;
    for (int i = 0; i < 5; ++i) {
        m_table->setColumnWidth(i, columns[i].width);
        m_table->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        width += columns[i].width;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    ControllerFacade& facade = Shell::facade();
    DictionaryTypeList entries;
    facade.getDeviceStatusList(entries);
    const std::vector<std::uint32_t> ids = facade.getDeviceIds();
    int height = 0;
    // With equal counts the rows follow the order of the ids, and an entry whose id is absent or
    // not in that list gets no row. With unequal counts all entries are shown, sorted by the model
    // column.
    if (entries.size() == ids.size()) {
        DictionaryTypeList ordered;
        for (const std::uint32_t id : ids)
            for (const DictionaryType& entry : entries)
                if (entry.contains(DEVICE_ID) && entryId(entry) == id) {
                    ordered.push_back(entry);
                    break;
                }
        height = addRows(ordered);
    } else {
        height = addRows(entries);
        m_table->sortByColumn(0, m_table->header()->sortIndicatorOrder());
    }
    resize(width, height);
}

int CDeviceStatus::addRows(const DictionaryTypeList& entries)
{
    int height = m_table->header()->sizeHint().height() + 20;
    for (const DictionaryType& entry : entries) {
        auto* row = new QTreeWidgetItem(m_table);
        if (entry.contains(DEVICE_MODELNAME))
            row->setText(0, Common::toQString(anyCastStringOrEmpty(entry.get(DEVICE_MODELNAME))));
        if (entry.contains(DEVICE_FRIENDLYNAME))
            row->setText(1, Common::toQString(anyCastStringOrEmpty(entry.get(DEVICE_FRIENDLYNAME))));
        if (entry.contains(DEVICE_ID)) {
            const std::uint32_t id = entryId(entry);
            // A unit id classified as 1 is written under the IP address, others under the
            // identifier; the other of the two cells stays blank.
            row->setText(Shell::facade().classifyUnitId(id) == 1 ? 3 : 2, Common::toQString(Common::deviceIdentifierText(id)));
        }
        if (entry.contains(DEVICE_STATE)) {
            const QString icon = stateIcon(anyCastIntOrZero(entry.get(DEVICE_STATE)), anyCastBoolOrFalse(entry.get(DEVICE_ERROR)));
            if (!icon.isEmpty())
                m_table->setItemWidget(row, 4, centredIcon(icon));
        }
        height += m_table->visualItemRect(row).height();
    }
    return height;
}

// States 2 and 3 count towards the total and 3 as online; an error flag counts in any state. The
// first matching case wins, so one error outranks the rest, and an empty list reads as all
// offline. States 3, 3 and 2 without errors give 2 online of 3, and the text for some devices is
// filled with 2 and 3.
void CDeviceStatus::titleBarSummary(QString& text, QString& iconPath)
{
    DictionaryTypeList entries;
    Shell::facade().getDeviceStatusList(entries);
    int total = 0, online = 0, emergency = 0;
    for (const DictionaryType& entry : entries) {
        if (!entry.contains(DEVICE_STATE))
            continue;
        const int state = anyCastIntOrZero(entry.get(DEVICE_STATE));
        if (state == kNotConnected || state == kConnected)
            ++total;
        if (state == kConnected)
            ++online;
        if (entry.contains(DEVICE_ERROR) && anyCastBoolOrFalse(entry.get(DEVICE_ERROR)))
            ++emergency;
    }
    if (emergency >= 1) {
        iconPath = QStringLiteral(":/images/top_bar_icon/kiosk/Device_red_1.svg");
        text = Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_STATUSCONNECTIONERROR"));
    } else if (online < 1) {
        iconPath = QStringLiteral(":/images/top_bar_icon/kiosk/Device_gray_1.svg");
        text = Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_STATUSALLDEVICESOFFLINE"));
    } else if (online == total) {
        iconPath = QStringLiteral(":/images/top_bar_icon/kiosk/Device_green_1.svg");
        text = Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_STATUSALLDEVICESONLINE"));
    } else {
        iconPath = QStringLiteral(":/images/top_bar_icon/kiosk/Device_yellow_1.svg");
        text = Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_STATUSSOMEDEVICESONLINE")).arg(online).arg(total);
    }
}
