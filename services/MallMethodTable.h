#pragma once
// Every method of the web service the client knows: its SOAP name, its parameter elements in
// order, and the parser of its result.
#include <string>
#include <vector>

#include "services/MallNetCallback.h"

struct MallMethod {
    std::string name;
    std::vector<std::string> params;
    MallResultParser parser;
    bool issuedByScreens;  // false for the methods only offered by the service
};

const std::vector<MallMethod>& mallMethods();
// Null for an unknown name.
const MallMethod* findMallMethod(const std::string& name);
