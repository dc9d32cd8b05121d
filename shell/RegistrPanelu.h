// Factories of the module panels, registered by each panel unit under its panel name
// ("FL415_v300" for the form TForm_FL415_v300 of the unit Panel_FL415_v300).
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TFormDat;

using TVytvorPanel = std::function<TFormDat*(QWidget* parent)>;

void RegistrujPanel(const QString& panel, TVytvorPanel vytvor);
// The panel's form, or nullptr when no panel of that name is built.
TFormDat* VytvorPanel(const QString& panel, QWidget* parent);
bool PanelExistuje(const QString& panel);
