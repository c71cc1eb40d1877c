#include "View/Utility/Text/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace Common {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // "pre" keeps runs of spaces and tabs and, like a plain tool tip, does
    // not wrap; a line break right after the paragraph's start would be
    // dropped by the HTML reader, so every line break is a <br>.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style=\"white-space:pre\">") + escaped + QLatin1String("</p>");
}

QString plainActionText(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace Common
