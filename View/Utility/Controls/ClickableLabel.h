#pragma once

#include <QLabel>

// A label that reports a mouse press on it as clicked(); the press is not
// passed on.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
