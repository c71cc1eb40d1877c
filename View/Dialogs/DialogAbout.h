#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The "About" box: the splash picture of the running role with its name,
// version and rights notice along its lower edge. A click anywhere on it
// closes it, and a close button in its top right corner shows that way.
class DialogAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DialogAbout(QWidget* parent);

    bool eventFilter(QObject* object, QEvent* event) override;

    QLabel* versionLabel() const { return m_version; }
    QLabel* noticeLabel() const { return m_notice; }
    QLabel* pictureLabel() const { return m_picture; }
    QPushButton* closeButton() const { return m_close; }

    // "a.b.c.d" -> "a.b.c": the first three dot-separated parts.
    static QString shortVersion(const QString& version);

private:
    void addCloseButton(const QSize& size);

    QLabel* m_version;
    QLabel* m_notice;
    QLabel* m_picture;
    QPushButton* m_close = nullptr;
};
