#include "app/Assets.h"

#include <QtGlobal>

static void registerAssets()
{
    Q_INIT_RESOURCE(assets);
}

void loadAssets()
{
    static const bool loaded = (registerAssets(), true);
    Q_UNUSED(loaded);
}
