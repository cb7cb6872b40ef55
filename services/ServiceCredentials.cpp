/*
 * Turns two build macros into a credentials value; each has its own default, used when it is
 * undefined.
 */
#include "services/ServiceCredentials.h"

#ifndef TAVUAN_SOAP_USER_NAME
#define TAVUAN_SOAP_USER_NAME "tavuansoap"
#endif
#ifndef TAVUAN_SOAP_PASSWORD
#define TAVUAN_SOAP_PASSWORD "local-stack-key"
#endif

ServiceCredentials ServiceCredentials::fromBuildSettings() { return {TAVUAN_SOAP_USER_NAME, TAVUAN_SOAP_PASSWORD}; }
