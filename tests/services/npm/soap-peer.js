// The npm `soap` package serving the client's WSDL on a free loopback port: an independent SOAP 1.1
// implementation that the web-service client's envelopes must satisfy. Every method checks the
// credential header and the SOAPAction line, then answers JSON built from the parameters it read.
// Prints {"port": N} once listening; ends on SIGTERM.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const soap = require('soap');

const NAMESPACE = 'http://tavuan.local/';
const USER = process.env.TAVUAN_SOAP_USER || 'tavuansoap';
const PASSWORD = process.env.TAVUAN_SOAP_PASSWORD || 'local-stack-key';

function fault(text) {
  return { Fault: { faultcode: 'soap:Client', faultstring: text, statusCode: 500 } };
}

// Wraps an answer function with the checks every call must pass.
function method(name, answer) {
  return (args, callback, headers, req) => {
    const credentials = (headers && headers.CustomSOAPHeader) || {};
    if (credentials.name !== USER || credentials.password !== PASSWORD) throw fault('bad credentials');
    if (req.headers.soapaction !== NAMESPACE + name) throw fault('bad SOAPAction ' + req.headers.soapaction);
    const result = {};
    result[name + 'Result'] = JSON.stringify(answer(args || {}, req));
    return result;
  };
}

const replayUsers = (args) => [
  { UserID: Number(args.UserID), UserName: '甲<&>', WinScore: -3, ChairID: 0, isCurrent: 1 },
  { UserID: 2, UserName: '乙', WinScore: 3, ChairID: 1, isCurrent: 0 },
];

const port = {
  GetShareInfo: method('GetShareInfo', (a) => ({ Retcode: 1, title: 'share ' + a.kindid, detail: 'd', img: 'i', url: 'u' })),
  GetBindMode: method('GetBindMode', () => ({ Retcode: 1, Content: true })),
  GetBindReward1: method('GetBindReward1', (a) => ({ Retcode: 1, Messagee: a.userid + '|' + a.pwd + '|' + a.codeid, cardnum: 3 })),
  UserLoginWithWX: method('UserLoginWithWX', (a) =>
    a.kindid === '130' && a.siteid === '0' && a.Code
      ? { Retcode: 1, Messagee: '', UserID: 700000 + a.Code.length, Password: 'pw-' + a.Code }
      : { Retcode: 0, Messagee: 'bad request' }),
  GetRecordQERoomOutDate: method('GetRecordQERoomOutDate', (a) => ({
    Retcode: 1,
    Messagee: '',
    list: {
      userList: replayUsers(a),
      dataList: [{ GameNum: a.GameNum, RoomNum: Number(a.RoomNum), PlayNum: Number(a.PlayNum),
                   HandCard: 'A:0:1:2:3,M:0:1:17:3', OutCard: '0:O:1,0:F:1:-1:0:0' }],
    },
  })),
  new_RequestProducts: method('new_RequestProducts', (a, req) => ({
    Retcode: a.typeid === '1301' && a.release === '2' && req.url === '/pay' ? 1 : 0,
    Content: { Goldstore: [{ Subject: '10', Name: '10张房卡', Gold: 6 }] },
  })),
};

const wsdl = fs.readFileSync(path.join(__dirname, 'tavuan.wsdl'), 'utf8');
const server = http.createServer((req, res) => {
  res.statusCode = 404;
  res.end();
});
server.listen(0, '127.0.0.1', () => {
  const services = { TavuanService: { TavuanServiceSoap: port } };
  soap.listen(server, '/soap', services, wsdl);
  soap.listen(server, '/pay', services, wsdl);
  process.stdout.write(JSON.stringify({ port: server.address().port }) + '\n');
});
process.on('SIGTERM', () => server.close(() => process.exit(0)));
