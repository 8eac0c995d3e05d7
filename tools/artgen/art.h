#pragma once

// The painters of the generator, by subject. Each adds its pictures to the
// sheet under their file names.
#include <QImage>
#include <map>
#include <string>

namespace furnace::art {

using Sheet = std::map<std::string, QImage>;

QImage paintBackground();
// The furnace panels and everything drawn over them: greyed buttons,
// materials, the boost slot's pieces, the flash and the statistics box.
void addPanels(Sheet& sheet, const QImage& background);
void addTooltip(Sheet& sheet);
void addList(Sheet& sheet);
// The icon, the start dialog, the profession buttons and the side column.
void addMisc(Sheet& sheet, const QImage& background);
// The icon alone, at the current scale.
QImage icon();

}  // namespace furnace::art
