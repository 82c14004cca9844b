// Loopback HTTPS server for the telemetry tests.
//   node telemetry_test_server.mjs CERT KEY LOG STATUS DELAY_MS [BODY_DELAY_MS [HANDSHAKE_DELAY_MS
//                                  [DRIP_MS [PORT_FILE STOP_FILE]]]]
// Listens on 127.0.0.1 at a free port and prints the port on its first output line. A connection's
// TLS handshake starts HANDSHAKE_DELAY_MS after it is accepted; with -1 it never starts, and what
// the client sends is read and dropped. Every request is appended to LOG as
// one line, "METHOD URL|header names, sorted|content type|body", before the answer STATUS is sent
// DELAY_MS later; its body follows the head BODY_DELAY_MS after that. With DRIP_MS, the head is
// sent one byte every DRIP_MS instead, and the connection ends after its last byte. When a
// connection is accepted, LOG.accepted gets a line; when it closes, LOG.closed gets one with the
// milliseconds since it was accepted.
// A test that can neither read the server's output nor signal it (a Windows test under Wine, for
// which this is a detached Unix process) names PORT_FILE, where the port is written too, and
// STOP_FILE, whose appearance ends the server; it then removes PORT_FILE. It also ends on its own
// after two minutes.
import fs from 'node:fs';
import https from 'node:https';
import net from 'node:net';

const [cert, key, log, status, delay, bodyDelay = '0', handshakeDelay = '0', drip = '0', portFile, stopFile] =
  process.argv.slice(2);

// Writes `head` one byte at a time, DRIP_MS apart, each byte its own TLS record.
function dripHead(socket, head) {
  let sent = 0;
  const next = () => {
    if (socket.destroyed) return;
    if (sent === head.length) {
      socket.end();
      return;
    }
    socket.write(head.subarray(sent, sent + 1));
    sent += 1;
    setTimeout(next, Number(drip));
  };
  next();
}

const server = https.createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(key) }, (req, res) => {
  const chunks = [];
  req.on('data', (chunk) => chunks.push(chunk));
  req.on('end', () => {
    const names = Object.keys(req.headers).sort().join(',');
    const body = Buffer.concat(chunks).toString('utf8');
    fs.appendFileSync(log, `${req.method} ${req.url}|${names}|${req.headers['content-type'] ?? ''}|${body}\n`);
    if (Number(drip) > 0) {
      dripHead(req.socket, Buffer.from(`HTTP/1.1 ${status} Slow\r\ncontent-type: text/plain\r\ncontent-length: 0\r\n\r\n`));
      return;
    }
    setTimeout(() => {
      const code = Number(status);
      res.writeHead(code, { 'content-type': 'text/plain' });
      if (code === 204) {
        res.end();
        return;
      }
      res.flushHeaders();
      setTimeout(() => res.end('not for the client to read'), Number(bodyDelay));
    }, Number(delay));
  });
});
// Clients that give up must not keep the server's socket list busy.
server.on('tlsClientError', () => {});
// The TCP side accepts at once and hands each connection to the HTTPS server when its handshake
// is due; until then the client's hello waits unread.
const listener = net.createServer((socket) => {
  const accepted = performance.now();
  fs.appendFileSync(`${log}.accepted`, 'accepted\n');
  socket.on('error', () => {});
  socket.on('close', () => fs.appendFileSync(`${log}.closed`, `${Math.round(performance.now() - accepted)}\n`));
  if (Number(handshakeDelay) < 0) {
    socket.resume();
    return;
  }
  setTimeout(() => {
    if (!socket.destroyed) server.emit('connection', socket);
  }, Number(handshakeDelay));
});
listener.listen(0, '127.0.0.1', () => {
  const port = `${listener.address().port}\n`;
  if (portFile) {
    fs.writeFileSync(`${portFile}.part`, port);
    fs.renameSync(`${portFile}.part`, portFile);
  }
  process.stdout.write(port);
});
if (stopFile) {
  // Removing the port file tells the test that the server is gone.
  const stop = () => {
    fs.rmSync(portFile, { force: true });
    process.exit(0);
  };
  setInterval(() => {
    if (fs.existsSync(stopFile)) stop();
  }, 20);
  setTimeout(stop, 120000);
}
process.on('SIGTERM', () => process.exit(0));
