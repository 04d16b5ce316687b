#include "app/ArchiveWiring.h"
#include "app/Form1.h"

// Each subsystem adds its one call here, connecting its commands to the controls by name,
// e.g. wirePictureCommands(*this). The order does not matter: shared procedures are looked
// up when they run.
void Form1::wireSubsystems()
{
    wireArchiveImport(*this);
}
