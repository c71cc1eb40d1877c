#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QLineEdit;

// An IPv4 address editor of four octet fields with dots between them. Each
// field takes 0..255 (up to three digits, leading zeros allowed); a third
// digit moves the focus to the next field, and the arrow keys move between
// fields at their ends.
class QZIPAddressParts : public QWidget
{
    Q_OBJECT

public:
    // The row's label is the given text, or "IP Address" when it is empty.
    QZIPAddressParts(QWidget* parent, const QString& labelText = QString());

    // The four numbers joined with "." without leading zeros; empty when a
    // field is empty.
    QString address() const;
    // An empty text empties the fields; a text of exactly four dotted parts
    // fills them; any other text changes nothing.
    void setAddress(const QString& text);

    QLineEdit* octetEdit(int index) const { return m_octetEdits[static_cast<std::size_t>(index)]; }

    // The octet pattern, also used by other address editors.
    static const QString& octetPattern();

public Q_SLOTS:
    void IPAddressOctetChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(const QObject* edit) const;

    std::array<QLineEdit*, 4> m_octetEdits {};
};
