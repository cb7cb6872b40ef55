/*
 * Creates the single registry on first use, with every slot empty.
 */
#include "net/protocol/room/ReceiverRegistry.h"

ReceiverRegistry& ReceiverRegistry::instance() {
    static ReceiverRegistry registry;
    return registry;
}
