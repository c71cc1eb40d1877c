#pragma once

#include <QString>

// Builders of the shell's Qt style sheets: a grey scheme in which every
// length passes through Common::scaledSize. Each builder returns a new text
// of rules ("selector {declarations}") with nothing between them.

// "rgba(L, L, L, A)".
QString styleSheetGray(int level, int alpha);
// "border[-side]: <scaled width>px <style> <colour>;".
QString styleSheetBorder(int width, const QString& style, const QString& colour, const QString& side = QString());
// "name: value;".
QString styleSheetProperty(const QString& name, const QString& value);
// "name: url(:/images/<path>);".
QString styleSheetImageUrl(const QString& name, const QString& path);
// "name: <scaled length>px;".
QString styleSheetPixels(const QString& name, int length);

QString styleSheetDialog();
QString styleSheetScrollBar();
QString styleSheetTabBar();
QString styleSheetLineEdit();
QString styleSheetComboBox();
QString styleSheetSpinBox();
QString styleSheetDoubleSpinBox();
QString styleSheetGraphicsView();
QString styleSheetToolButton();
QString styleSheetLabel();
QString styleSheetInputDialog();
QString styleSheetKeypadButton();
QString styleSheetKeypadButtonBold();
QString styleSheetKeypadButtonAccent();
QString styleSheetListWidget();
QString styleSheetMenuBar();
QString styleSheetMenu(bool dark);
QString styleSheetLightLabel();
QString styleSheetToolBar();
QString styleSheetFlatPushButton();
QString styleSheetTransparentLabel();
QString styleSheetDarkLineEdit();
QString styleSheetDarkPushButton();
QString styleSheetRoundButton(int diameter);
