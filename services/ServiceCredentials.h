#pragma once
// The service user name and password sent in the header of every SOAP request. They are settings
// of the build (TAVUAN_SOAP_USER_NAME / TAVUAN_SOAP_PASSWORD as compile definitions; the defaults
// are the local server stack's) and are never written to a log: only masked() is.
#include <string>

struct ServiceCredentials {
    std::string userName;  // 10 ASCII characters
    std::string password;  // 15 ASCII characters

    static ServiceCredentials fromBuildSettings();
    // A stand-in of the same length for diagnostics.
    static std::string masked(const std::string& secret) { return std::string(secret.size(), '*'); }
};
