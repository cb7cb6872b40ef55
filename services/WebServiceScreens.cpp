/*
 * Creates the single registry of result receivers on first use, with none registered.
 */
#include "services/WebServiceScreens.h"

WebServiceScreens& WebServiceScreens::instance() {
    static WebServiceScreens screens;
    return screens;
}
