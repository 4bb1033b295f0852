/*
 * A single Seams for the whole process; reset() empties each chooser and resets the print seams
 * too.
 */
#include "ui/widgets/seams.h"

void Seams::reset()
{
    pictureChooser = {};
    logoPicker = {};
    quit = {};
    saveFileChooser = {};
    print.reset();
}

Seams &Seams::current()
{
    static Seams seams;
    return seams;
}
