// Loads a WSDL with the npm package "soap" and makes one call through it.
//   node soap-call.js <wsdl url> <method> <arguments as JSON> <service user> <service password> <namespace>
// Prints one JSON line: {"operations": {name: [parameter, ...]}, "result": text} or {"fault": code}.
'use strict';
const soap = require('soap');

function xmlText(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

async function main() {
  const [wsdlUrl, method, argsJson, user, password, ns] = process.argv.slice(2);
  const client = await soap.createClientAsync(wsdlUrl);
  const operations = {};
  for (const service of Object.values(client.describe())) {
    for (const port of Object.values(service)) {
      for (const [name, operation] of Object.entries(port)) {
        operations[name] = Object.keys(operation.input || {}).filter((key) => !key.startsWith('targetNS'));
      }
    }
  }
  client.addSoapHeader(`<CustomSOAPHeader xmlns="${xmlText(ns)}"><name>${xmlText(user)}</name>` +
                       `<password>${xmlText(password)}</password><key></key></CustomSOAPHeader>`);
  try {
    const [answer] = await client[method + 'Async'](JSON.parse(argsJson));
    console.log(JSON.stringify({ operations, result: answer[method + 'Result'] }));
  } catch (error) {
    const fault = error.root && error.root.Envelope && error.root.Envelope.Body && error.root.Envelope.Body.Fault;
    console.log(JSON.stringify({ operations, fault: fault ? fault.faultcode : String(error.message || error) }));
  }
}

main().catch((error) => {
  console.log(JSON.stringify({ error: String(error && error.message || error) }));
  process.exit(1);
});
