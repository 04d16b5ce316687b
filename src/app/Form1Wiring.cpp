#include "app/ArchiveWiring.h"
#include "app/CodeTableWiring.h"
#include "app/PictureWiring.h"
#include "app/ViewerWiring.h"
#include "app/Form1.h"
#include "app/WorkbookWiring.h"

// Each subsystem adds its one call here, connecting its commands to the controls by name,
// e.g. wirePictureCommands(*this). The order does not matter: shared procedures are looked
// up when they run.
void Form1::wireSubsystems()
{
    wireCodeTable(*this);
    wireWorkbookCommands(*this);
    wirePictureCommands(*this);
    wireViewer(*this);
    wireArchiveImport(*this);
}
