// Text from a controller file or a device reaches many widgets. Where Qt
// guesses between plain and rich text (a label's Qt::AutoText, a tool tip,
// What's This, a message box, a text document), text that looks like HTML
// is shown as rich text, and an "<img src=...>" in it has Qt read a picture
// file in the kiosk's own process, past the picture helper. These rules,
// read from the sources of View/ and Kiosk/, hold every such place to plain
// text, so that a new one cannot slip in:
//  - every label (a QLabel, or a class of ours made from one) is held by a
//    name whose format the same source sets: Qt::PlainText, or Qt::RichText
//    for our own markup, listed below with why. A label no name holds (made
//    straight into a layout, or returned) has no format set: such a label
//    is made by Common::plainLabel;
//  - a form layout's row is labelled by a label, never by a text, of which
//    Qt would make an AutoText label;
//  - a tool tip or What's This is a catalogue text with nothing put into it,
//    or is made by Common::plainToolTip; a model answering a tool-tip or
//    What's This role makes its answer with it too;
//  - a text document's widget is given plain text only, and nothing uses
//    the roads to rich text no place needs (HTML setters, Qt's message and
//    input boxes, static text, the AutoText format).
// The rules read the text of the sources, not their types: a label is known
// by the class it is made of, its name by the assignment or member
// initialiser that holds it.

#include "tests/View/KioskSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Source
{
    std::string path; // "View/Dialogs/CSetup.cpp"
    std::string text; // without line comments
};

// A line comment runs from "//" at the start of a line or after white space
// to the line's end (":/" paths and "http://" are not comments).
std::string withoutLineComments(const std::string& text)
{
    static const std::regex comment(R"((^|\s)//[^\n]*)");
    return std::regex_replace(text, comment, "$1");
}

const std::vector<Source>& viewSources()
{
    static const std::vector<Source> sources = [] {
        std::vector<Source> read;
        for (const fs::path& path : KioskSources::below({"View", "Kiosk"}))
            read.push_back({path.generic_string(), withoutLineComments(KioskSources::textOf(path))});
        return read;
    }();
    return sources;
}

// The labels that show our own markup, by source and name, and why.
const std::map<std::string, std::set<std::string>>& ownMarkup()
{
    static const std::map<std::string, std::set<std::string>> labels{
        // The link to the monitoring service's settings page: a catalogue
        // text holding an <a href>, given only the port number.
        {"View/Dialogs/CSetup.cpp", {"link"}},
    };
    return labels;
}

// QLabel and every class of the view made from it, directly or through
// another.
const std::set<std::string>& labelClasses()
{
    static const std::set<std::string> classes = [] {
        static const std::regex derived(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))");
        std::set<std::string> found{"QLabel"};
        for (bool grew = true; grew;) {
            grew = false;
            for (const Source& source : viewSources()) {
                for (std::sregex_iterator it(source.text.begin(), source.text.end(), derived), end; it != end; ++it) {
                    if (found.count((*it)[2]) != 0 && found.insert((*it)[1]).second)
                        grew = true;
                }
            }
        }
        return found;
    }();
    return classes;
}

std::string alternation(const std::set<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : "|") + name;
    return "(?:" + joined + ")";
}

// The name that holds what is made at `at`: "x" of "auto* x = new ...",
// "m_x = new ..." and of a member initialiser ", m_x(new ..."; empty when
// nothing holds it (an argument, a returned value).
std::string holder(const std::string& text, std::size_t at)
{
    static const std::regex assigned(R"((\w+)\s*=\s*$)");
    static const std::regex initialised(R"([,:]\s*(\w+)\s*[({]\s*$)");
    const std::string before = text.substr(at > 200 ? at - 200 : 0, at > 200 ? 200 : at);
    std::smatch match;
    if (std::regex_search(before, match, assigned) || std::regex_search(before, match, initialised))
        return match[1];
    return {};
}

// The names holding the labels a source makes; unheld labels are given as
// "new <class>" with their line.
std::vector<std::string> labelHolders(const Source& source, std::vector<std::string>& unheld)
{
    static const std::string classes = alternation(labelClasses());
    static const std::regex made("new\\s+" + classes + "\\s*[({]");
    static const std::regex declared("\\b" + classes + "\\s+(\\w+)\\s*[;({]");
    std::vector<std::string> names;
    for (std::sregex_iterator it(source.text.begin(), source.text.end(), made), end; it != end; ++it) {
        const std::string name = holder(source.text, static_cast<std::size_t>(it->position()));
        if (name.empty()) {
            const auto line = std::count(source.text.begin(), source.text.begin() + it->position(), '\n') + 1;
            unheld.push_back(source.path + ":" + std::to_string(line) + ": " + it->str());
        } else {
            names.push_back(name);
        }
    }
    for (std::sregex_iterator it(source.text.begin(), source.text.end(), declared), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

// The format a source gives the name's label: "PlainText", "RichText" or
// empty.
std::string formatOf(const Source& source, const std::string& name)
{
    const std::regex set("\\b" + name + R"(\s*(?:->|\.)\s*setTextFormat\s*\(\s*Qt::(\w+)\s*\))");
    std::smatch match;
    return std::regex_search(source.text, match, set) ? match[1].str() : std::string();
}

// The arguments of each call of `function` in the text, split at the top
// level's commas.
std::vector<std::vector<std::string>> callsOf(const std::string& text, const std::string& function)
{
    const std::regex call("\\b" + function + "\\s*\\(");
    std::vector<std::vector<std::string>> calls;
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        std::vector<std::string> arguments(1);
        int depth = 1;
        for (std::size_t at = static_cast<std::size_t>(it->position() + it->length()); at < text.size() && depth > 0;
             ++at) {
            const char c = text[at];
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if (c == ')' || c == ']' || c == '}')
                --depth;
            if (depth == 1 && c == ',')
                arguments.emplace_back();
            else if (depth > 0)
                arguments.back() += c;
        }
        for (std::string& argument : arguments)
            argument = std::regex_replace(argument, std::regex(R"(^\s+|\s+$)"), "");
        calls.push_back(arguments);
    }
    return calls;
}

// A catalogue text with nothing put into it: ours, and plain.
bool isCatalogueText(const std::string& argument)
{
    static const std::regex catalogue(R"(^(?:Common::)?tr\(|^\w+\(\s*(?:QStringLiteral\(\s*)?"ID_RESSTR_)");
    return std::regex_search(argument, catalogue) && argument.find(".arg(") == std::string::npos;
}

std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += (text.empty() ? "" : ", ") + argument;
    return text;
}

} // namespace

TEST(PlainTextSourceRules, EveryLabelIsPlainButOurOwnMarkup)
{
    ASSERT_GT(viewSources().size(), 100u);
    ASSERT_GT(labelClasses().size(), 1u) << "the view's own labels are found";
    std::vector<std::string> unheld;
    std::vector<std::string> unformatted;
    std::map<std::string, std::set<std::string>> rich;
    std::size_t labels = 0;
    for (const Source& source : viewSources()) {
        for (const std::string& name : labelHolders(source, unheld)) {
            ++labels;
            const std::string format = formatOf(source, name);
            if (format == "RichText")
                rich[source.path].insert(name);
            else if (format != "PlainText")
                unformatted.push_back(source.path + ": " + name);
        }
    }
    EXPECT_GT(labels, 10u);
    EXPECT_EQ(unheld, std::vector<std::string>()) << "a label no name holds keeps Qt's AutoText";
    EXPECT_EQ(unformatted, std::vector<std::string>()) << "a label whose format is not set keeps Qt's AutoText";
    EXPECT_EQ(rich, ownMarkup());
}

TEST(PlainTextSourceRules, FormRowsAreLabelledByLabels)
{
    std::vector<std::string> byText;
    for (const Source& source : viewSources()) {
        std::vector<std::string> unheld;
        const std::vector<std::string> names = labelHolders(source, unheld);
        for (const std::vector<std::string>& arguments : callsOf(source.text, "addRow")) {
            const std::string& first = arguments.front();
            const bool label = first.rfind("Common::plainLabel(", 0) == 0
                            || std::find(names.begin(), names.end(), first) != names.end();
            if (arguments.size() > 1 && !label)
                byText.push_back(source.path + ": addRow(" + joined(arguments) + ")");
        }
    }
    EXPECT_EQ(byText, std::vector<std::string>());
}

TEST(PlainTextSourceRules, ToolTipsAreCatalogueTextsOrMadePlain)
{
    std::vector<std::string> guessed;
    for (const Source& source : viewSources()) {
        for (const char* function : {"setToolTip", "setWhatsThis", "QToolTip::showText"}) {
            for (const std::vector<std::string>& arguments : callsOf(source.text, function)) {
                const std::string text = joined(arguments);
                const bool plain = text.find("plainToolTip(") != std::string::npos
                                || std::any_of(arguments.begin(), arguments.end(), isCatalogueText);
                if (!plain)
                    guessed.push_back(source.path + ": " + function + "(" + text + ")");
            }
        }
        static const std::regex role(R"(\bQt::(ToolTipRole|WhatsThisRole)\b)");
        if (std::regex_search(source.text, role) && source.text.find("plainToolTip(") == std::string::npos)
            guessed.push_back(source.path + ": a tool-tip role answered as it is");
    }
    EXPECT_EQ(guessed, std::vector<std::string>());
}

TEST(PlainTextSourceRules, NoRoadToRichTextButOurOwnMarkup)
{
    static const std::regex road(
        R"(\b(setHtml|insertHtml|appendHtml|fromHtml|setLabelText)\s*\(|\b(QTextBrowser|QMessageBox|QErrorMessage|QInputDialog|QProgressDialog|QStaticText|QWizard|QWizardPage|QSystemTrayIcon|QWhatsThis)\b|\bQt::AutoText\b)");
    static const std::regex documentWidget(R"(new\s+(?:QTextEdit|QPlainTextEdit)\s*\()");
    std::vector<std::string> roads;
    std::set<std::string> richFormat;
    for (const Source& source : viewSources()) {
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), road), end; it != end; ++it)
            roads.push_back(source.path + ": " + it->str());
        // A text document's widget takes setText and append as AutoText.
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), documentWidget), end; it != end; ++it) {
            const std::string name = holder(source.text, static_cast<std::size_t>(it->position()));
            const std::regex guessing("\\b" + name + R"(\s*(?:->|\.)\s*(setText|append)\s*\()");
            std::smatch match;
            if (name.empty() || std::regex_search(source.text, match, guessing))
                roads.push_back(source.path + ": " + (name.empty() ? it->str() : match.str()));
        }
        if (source.text.find("Qt::RichText") != std::string::npos)
            richFormat.insert(source.path);
    }
    EXPECT_EQ(roads, std::vector<std::string>());
    std::set<std::string> ownMarkupSources;
    for (const auto& [path, names] : ownMarkup())
        ownMarkupSources.insert(path);
    EXPECT_EQ(richFormat, ownMarkupSources) << "Qt::RichText only for our own markup";
}
