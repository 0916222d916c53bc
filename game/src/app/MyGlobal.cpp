#include "app/MyGlobal.h"

#include "app/ContextManager.h"
#include "menus/ContextMainStandIn.h"

void MyGlobal::pushFirstContexts() {
    contextManager->pushContext(new ContextMainStandIn);
}
