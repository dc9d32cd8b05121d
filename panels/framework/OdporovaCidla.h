// Names of the resistance temperature sensors the analog input modules measure, in the order
// their range codes follow each other in every module that offers them.
#pragma once

#include <QStringList>

QStringList OdporovaCidla();
