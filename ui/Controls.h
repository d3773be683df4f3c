// Small operations on controls shared by the frame's members.
#pragma once

#include <wx/choice.h>

// Selects `index` when the choice holds such an item and clears the
// selection otherwise: an index from an edited settings file must not trip
// the toolkit's range check.
void selectChoice(wxChoice* choice, int index);
