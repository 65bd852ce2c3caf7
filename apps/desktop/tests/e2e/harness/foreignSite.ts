// A site of another origin on loopback, standing in for an outside player that turned hostile: it
// answers https with a certificate of its own (the desktop app is told to take it) and plain http
// on a second port, serves the pages a test gives it, and logs every path it was asked for.

import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer as createHttpServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface ForeignSite {
  /** "127.0.0.1:PORT" of the https side, for DesktopOptions.hostMap */
  httpsTarget: string;
  /** the plain http side's origin, "http://127.0.0.1:PORT" */
  httpOrigin: string;
  /** the paths (with their queries) asked for so far, both sides */
  readonly requested: string[];
  close(): Promise<void>;
}

function run(command: string, args: string[]): Promise<void> {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: 'ignore' });
    child.once('error', reject);
    child.once('exit', (code) => (code === 0 ? resolve() : reject(new Error(`${command} ended with ${code}`))));
  });
}

async function selfSignedCertificate(name: string): Promise<{ key: Buffer; cert: Buffer }> {
  const folder = await mkdtemp(join(tmpdir(), 'tomiza-foreign-site-'));
  try {
    const key = join(folder, 'key.pem');
    const cert = join(folder, 'cert.pem');
    await run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-days', '1',
      '-subj', `/CN=${name}`, '-addext', `subjectAltName=DNS:${name}`, '-keyout', key, '-out', cert]);
    return { key: await readFile(key), cert: await readFile(cert) };
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

async function listen(server: Server): Promise<number> {
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve());
  });
  return (server.address() as AddressInfo).port;
}

/**
 * Serves `pages` by path (without the query) on both sides, with "{{http}}" in them replaced by the
 * plain side's origin; every other path is a 404.
 */
export async function startForeignSite(certificateName: string, pages: Record<string, string>): Promise<ForeignSite> {
  const requested: string[] = [];
  let httpOrigin = '';
  const answer = (req: IncomingMessage, res: ServerResponse) => {
    const url = new URL(req.url ?? '/', 'http://site');
    requested.push(url.pathname + url.search);
    const page = pages[url.pathname];
    if (page === undefined) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('yok');
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' }).end(page.replaceAll('{{http}}', httpOrigin));
  };
  const secure = createHttpsServer(await selfSignedCertificate(certificateName), answer);
  const plain = createHttpServer(answer);
  const securePort = await listen(secure);
  const plainPort = await listen(plain);
  httpOrigin = `http://127.0.0.1:${plainPort}`;
  const stop = (server: Server) =>
    new Promise<void>((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    });
  return {
    httpsTarget: `127.0.0.1:${securePort}`,
    httpOrigin,
    requested,
    close: async () => {
      await stop(secure);
      await stop(plain);
    },
  };
}
