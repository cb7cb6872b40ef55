/*
 * Writes a WSDL document as one string from a method table, going from types to messages, port
 * type, binding and service. The sections refer to one another by name, so the suffixes Response,
 * SoapIn, SoapOut and Soap must stay the same wherever they appear. The method list is walked once
 * for each of the schema, messages, port type and binding, which keeps those sections in step.
 */
#include "server/web/Wsdl.h"

#include "app/XmlText.h"

namespace server::web {

namespace {

// Expects a namespace that is already escaped. Each method gets two elements: a method Login with
// a parameter user would give Login, holding user, and LoginResponse, holding LoginResult.
void appendSchema(std::string& out, const std::vector<const MethodSpec*>& methods, const std::string& ns) {
    out += "<wsdl:types><s:schema elementFormDefault=\"qualified\" targetNamespace=\"" + ns + "\">";
    for (const MethodSpec* method : methods) {
        std::string name = method->name;
        out += "<s:element name=\"" + name + "\"><s:complexType><s:sequence>";
        // minOccurs 0 makes every parameter optional in the description, so a caller may leave one
        // out. A method without parameters gets an empty sequence.
        for (const char* param : method->params) {
            out += "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"" + std::string(param) + "\" type=\"s:string\"/>";
        }
        out += "</s:sequence></s:complexType></s:element>";
        out += "<s:element name=\"" + name + "Response\"><s:complexType><s:sequence><s:element minOccurs=\"0\" "
               "maxOccurs=\"1\" name=\"" + name + "Result\" type=\"s:string\"/></s:sequence></s:complexType></s:element>";
    }
    // Declared once, outside the loop, because every operation shares the same credential header.
    out += "<s:element name=\"CustomSOAPHeader\"><s:complexType><s:sequence>"
           "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"name\" type=\"s:string\"/>"
           "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"password\" type=\"s:string\"/>"
           "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"key\" type=\"s:string\"/>"
           "</s:sequence></s:complexType></s:element>";
    out += "</s:schema></wsdl:types>";
}

}  // namespace

std::string wsdlDocument(const std::vector<const MethodSpec*>& methods, const std::string& nsText,
                         const std::string& locationText, const std::string& serviceName) {
    // Both texts land inside quoted attributes, where a raw ampersand or quote would break the
    // XML. The service, method and parameter names are inserted as they are, so they must already
    // be valid XML names.
    const std::string ns = xmlEscaped(nsText);
    const std::string location = xmlEscaped(locationText);
    // One name serves the port type, the binding and the port: TavuanService gives
    // TavuanServiceSoap.
    const std::string port = serviceName + "Soap";
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:s=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:tns=\"" + ns + "\" targetNamespace=\"" + ns + "\">";
    appendSchema(out, methods, ns);
    // The binding's soap:header can refer only to a message, not to a schema element, so the
    // header element needs this wrapper.
    out += "<wsdl:message name=\"CustomSOAPHeaderMessage\"><wsdl:part name=\"CustomSOAPHeader\" "
           "element=\"tns:CustomSOAPHeader\"/></wsdl:message>";
    for (const MethodSpec* method : methods) {
        std::string name = method->name;
        out += "<wsdl:message name=\"" + name + "SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:" + name +
               "\"/></wsdl:message>";
        out += "<wsdl:message name=\"" + name + "SoapOut\"><wsdl:part name=\"parameters\" element=\"tns:" + name +
               "Response\"/></wsdl:message>";
    }
    out += "<wsdl:portType name=\"" + port + "\">";
    for (const MethodSpec* method : methods) {
        std::string name = method->name;
        out += "<wsdl:operation name=\"" + name + "\"><wsdl:input message=\"tns:" + name +
               "SoapIn\"/><wsdl:output message=\"tns:" + name + "SoapOut\"/></wsdl:operation>";
    }
    out += "</wsdl:portType>";
    out += "<wsdl:binding name=\"" + port + "\" type=\"tns:" + port +
           "\"><soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>";
    for (const MethodSpec* method : methods) {
        std::string name = method->name;
        // The action is the namespace directly followed by the method name, with no separator
        // added; a namespace that lacks its final slash would run into the name. The header is
        // listed for the input only.
        out += "<wsdl:operation name=\"" + name + "\"><soap:operation soapAction=\"" + ns + name +
               "\" style=\"document\"/><wsdl:input><soap:body use=\"literal\"/><soap:header "
               "message=\"tns:CustomSOAPHeaderMessage\" part=\"CustomSOAPHeader\" use=\"literal\"/></wsdl:input>"
               "<wsdl:output><soap:body use=\"literal\"/></wsdl:output></wsdl:operation>";
    }
    out += "</wsdl:binding>";
    out += "<wsdl:service name=\"" + serviceName + "\"><wsdl:port name=\"" + port + "\" binding=\"tns:" + port +
           "\"><soap:address location=\"" + location + "\"/></wsdl:port></wsdl:service>";
    out += "</wsdl:definitions>\n";
    return out;
}

}  // namespace server::web
