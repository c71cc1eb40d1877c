/*
 * Drives the pass code dialog through its three edits and its OK handler, then reads the codes
 * back from the facade. The dialog works in two steps: clickedOk judges the entries and reports a
 * refused one as a message, and applyCode later writes the accepted code. The tests therefore look
 * at the messages after the first step and at the stored code after the second. Controller id -1
 * addresses the project's codes, id 7 those of one controller.
 */
#include "View/Dialogs/DialogEditPassCode.h"
#include "View/Utility/Text/StringConversions.h"
#include "tests/Dialogs/DialogTestSupport.h"

#include <QLineEdit>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

// Message ids; the texts are looked up once the catalogue is installed.
const char* const correct = "ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEENTERCORRECTPASSCODE";
const char* const fourDigits = "ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEENTER4DIGITPASSCODE";
const char* const mismatch = "ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEPASSCODESMISMATCH";

// The entries are read as UTF-8, so a non-ASCII entry reaches the edits as characters and not as
// single bytes.
struct PassCodeCase
{
    const char* name;
    const char* stored;
    const char* current;
    const char* newCode;
    const char* repeat;
    const char* messageId; // null: accepted
};

// GoogleTest prints a failing case through this operator; without it the struct would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const PassCodeCase& c)
{
    return out << c.name;
}

class PassCodeTable : public ::testing::TestWithParam<PassCodeCase>
{
};

// The project's power-user code is the stored one; OK either accepts the
// new code (written only by applyCode) or names the fault and stays open.
TEST_P(PassCodeTable, OkChecksTheEntries)
{
    const PassCodeCase& c = GetParam();
    FacadeRig rig;
    auto project = ProjectFixture::threeControllers();
    // The code has to be set here, because the project is moved into the rig on the next line.
    project->Config->Global->PowerUserCode = c.stored;
    rig.open(std::move(project));
    FacadeLink link(*rig.facade);

    DialogEditPassCode dialog(nullptr, DialogEditPassCode::PowerUser, -1, *rig.facade);
    dialog.currentCodeEdit()->setText(QString::fromUtf8(c.current));
    dialog.newCodeEdit()->setText(QString::fromUtf8(c.newCode));
    dialog.repeatCodeEdit()->setText(QString::fromUtf8(c.repeat));
    const auto messages = messagesDuring([&] { dialog.clickedOk(); });

    if (c.messageId) {
        // ASSERT ends the test on a wrong count, since messages[0] is read next.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], Common::tr(QString::fromLatin1(c.messageId)));
        EXPECT_FALSE(dialog.isAccepted());
    } else {
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(dialog.isAccepted());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(rig.facade->getProjectPowerUserCode(), c.stored) << "nothing is written before applyCode";
    // This runs after a refused OK as well and must then change nothing: WrongCurrent ends with
    // 2222 still stored, FourDigits with 0815.
    dialog.applyCode();
    EXPECT_EQ(rig.facade->getProjectPowerUserCode(), c.messageId ? c.stored : c.newCode);
}

// Each refused row has a single fault, so the table does not fix which message wins when several
// apply. The rows with a sign or a blank are four characters long and would pass a length check or
// a lenient number conversion. A row's name becomes part of the test name, so it must be unique
// and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, PassCodeTable,
    ::testing::Values(PassCodeCase{"NoStoredCodeTakesAnEmptyCurrent", "", "", "1234", "1234", nullptr},
                      PassCodeCase{"FourDigits", "2222", "2222", "0815", "0815", nullptr},
                      PassCodeCase{"EmptyNewCodeClears", "2222", "2222", "", "", nullptr},
                      PassCodeCase{"WrongCurrent", "2222", "2223", "1234", "1234", correct},
                      PassCodeCase{"CurrentComparedExactly", "2222", "222", "1234", "1234", correct},
                      PassCodeCase{"ALetter", "2222", "2222", "12a4", "12a4", fourDigits},
                      PassCodeCase{"ThreeDigits", "2222", "2222", "123", "123", fourDigits},
                      PassCodeCase{"MinusSign", "2222", "2222", "-123", "-123", fourDigits},
                      PassCodeCase{"PlusSign", "2222", "2222", "+123", "+123", fourDigits},
                      PassCodeCase{"Blank", "2222", "2222", " 123", " 123", fourDigits},
                      PassCodeCase{"NonAsciiDigits", "2222", "2222", "\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4",
                                   "\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4", fourDigits},
                      PassCodeCase{"RepeatDiffers", "2222", "2222", "1234", "1235", mismatch},
                      PassCodeCase{"RepeatMissing", "2222", "2222", "1234", "", mismatch}),
    [](const auto& info) { return std::string(info.param.name); });

// Each kind reads and writes its own code, of the project or of a controller.
TEST(PassCode, KindsAndControllersUseTheirOwnCodes)
{
    FacadeRig rig;
    rig.open(ProjectFixture::threeControllers());
    FacadeLink link(*rig.facade);
    // The four current codes passed below differ, so an empty message list shows that the dialog
    // compared with the code of the right kind and owner.
    const auto change = [&](int kind, int controllerId, const char* current) {
        DialogEditPassCode dialog(nullptr, kind, controllerId, *rig.facade);
        dialog.currentCodeEdit()->setText(QString::fromLatin1(current));
        dialog.newCodeEdit()->setText(QStringLiteral("4444"));
        dialog.repeatCodeEdit()->setText(QStringLiteral("4444"));
        EXPECT_TRUE(messagesDuring([&] { dialog.clickedOk(); }).empty()) << kind << " " << controllerId;
        dialog.applyCode();
    };
    change(DialogEditPassCode::Administrator, -1, "1111");
    change(DialogEditPassCode::Unlock, -1, "9999");
    change(DialogEditPassCode::Administrator, 7, "7777");
    change(DialogEditPassCode::Unlock, 7, "4321");
    EXPECT_EQ(rig.facade->getProjectAdminCode(), "4444");
    EXPECT_EQ(rig.facade->getScreenUnlockCode(), "4444");
    EXPECT_EQ(rig.facade->getPanelAdminCode(7), "4444");
    EXPECT_EQ(rig.facade->getPanelScreenUnlockCode(7), "4444");
    // None of the changes used this kind, so a write to the wrong place would show here.
    EXPECT_EQ(rig.facade->getProjectPowerUserCode(), "2222");
}

// A code accepted earlier in the dialog's life is the current code the next
// time; a later Cancel keeps it for the apply.
TEST(PassCode, SecondChangeIsCheckedAgainstTheFirstAndCancelKeepsIt)
{
    FacadeRig rig;
    rig.open(ProjectFixture::threeControllers());
    FacadeLink link(*rig.facade);
    DialogEditPassCode dialog(nullptr, DialogEditPassCode::Administrator, -1, *rig.facade);
    // Returns the messages of one OK press. The edits are filled anew each time, so only what the
    // dialog itself remembers carries over.
    const auto enter = [&](const char* current, const char* code) {
        dialog.clearEdits();
        dialog.currentCodeEdit()->setText(QString::fromLatin1(current));
        dialog.newCodeEdit()->setText(QString::fromLatin1(code));
        dialog.repeatCodeEdit()->setText(QString::fromLatin1(code));
        return messagesDuring([&] { dialog.clickedOk(); });
    };
    EXPECT_TRUE(enter("1111", "5555").empty());
    EXPECT_EQ(enter("1111", "6666"), std::vector<QString>{Common::tr(QString::fromLatin1(correct))}) << "the stored code no longer counts";
    // Neither the refused 6666 nor this cancel may drop 5555, which was accepted but has not
    // reached the facade yet.
    dialog.reject();
    dialog.applyCode();
    EXPECT_EQ(rig.facade->getProjectAdminCode(), "5555");
}

TEST(PassCode, ShowPassCodeRevealsAllThreeEdits)
{
    FacadeRig rig;
    DialogEditPassCode dialog(nullptr, DialogEditPassCode::Unlock, -1, *rig.facade);
    dialog.changedStateShowPassCode(Qt::Checked);
    for (QLineEdit* edit : {dialog.currentCodeEdit(), dialog.newCodeEdit(), dialog.repeatCodeEdit()})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    dialog.changedStateShowPassCode(Qt::Unchecked);
    for (QLineEdit* edit : {dialog.currentCodeEdit(), dialog.newCodeEdit(), dialog.repeatCodeEdit()})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // validate takes both arguments by reference, so they must be variables. Invalid, unlike
    // Intermediate, makes the edit refuse the input.
    QString typed = QStringLiteral("12345");
    int position = 5;
    EXPECT_EQ(dialog.newCodeEdit()->validator()->validate(typed, position), QValidator::Invalid)
        << "at most four characters can be typed";
}

} // namespace
