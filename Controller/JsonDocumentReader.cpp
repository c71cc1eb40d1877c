#include "Controller/JsonDocumentReader.h"

#include <QJsonArray>
#include <QSet>
#include <QString>

#include <vector>

namespace {

// Deeper texts are refused by the parser itself; the scan stops there too,
// so a hostile depth costs no more than the parser's own limit.
constexpr std::size_t kDeepestNesting = 1024;

// A key as the parser reads it: its escapes decoded. `quoted` holds the
// quotes. A key without a backslash is its own text.
QString keyOf(const QByteArray& quoted)
{
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted.constData() + 1, quoted.size() - 2);
    // A lone string in an array holds no container, so this parse frees all
    // it takes.
    const QJsonDocument decoded = QJsonDocument::fromJson('[' + quoted + ']');
    return decoded.isArray() ? decoded.array().at(0).toString() : QString::fromUtf8(quoted);
}

struct Level
{
    bool object = false;
    bool expectsKey = false;
    QSet<QString> keys;
};

} // namespace

QJsonDocument JsonDocumentReader::read(const QByteArray& text)
{
    if (namesAKeyTwice(text))
        return QJsonDocument();
    return QJsonDocument::fromJson(text);
}

bool JsonDocumentReader::namesAKeyTwice(const QByteArray& text)
{
    std::vector<Level> levels;
    for (int i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '{':
        case '[':
            if (levels.size() == kDeepestNesting)
                return false;
            levels.push_back(Level {text[i] == '{', text[i] == '{', {}});
            break;
        case '}':
        case ']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case ',':
            if (!levels.empty() && levels.back().object)
                levels.back().expectsKey = true;
            break;
        case '"': {
            const int start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
            if (i >= text.size())
                return false;
            if (levels.empty() || !levels.back().object || !levels.back().expectsKey)
                break;
            Level& level = levels.back();
            level.expectsKey = false;
            const QString key = keyOf(text.mid(start, i - start + 1));
            if (level.keys.contains(key))
                return true;
            level.keys.insert(key);
            break;
        }
        default:
            break;
        }
    }
    return false;
}
