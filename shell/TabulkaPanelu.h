// The panel-opening table: which module panel serves a module of a given reported type and
// firmware version. The rows are tested in order; the first match names the panel.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

struct TRadekTabulkyPanelu {
    const char* Typ;    // the 8 characters a module reports, trailing blanks kept
    const char* Verze;  // 4 characters: the whole version; 3 characters: its first three
    const char* Panel;  // panel name, as registered (e.g. "FL714_v300")
};

// Every row of the table, in its order.
std::span<const TRadekTabulkyPanelu> TabulkaPanelu();

// Panel name for a module's type text (8 characters) and version (4 characters), or an
// empty text when no row matches (the unsupported-module panel serves it). Comparisons are
// exact: case, blanks and every character count.
QString PanelProModul(const QString& typ, const QString& verze);

// The type names of the table in its order, each once, without trailing blanks.
QStringList PodporovaneTypy();

// The About form's list of supported modules: an empty line, the names joined by ", " in
// lines of at most 80 characters that begin with three blanks and end with "," (all but the
// last), and a closing line of two blanks.
QString TextPodporovanychModulu();
