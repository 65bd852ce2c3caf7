// @ts-check
import { ServiceError } from './errors.mjs';

/** Uploads larger than this are refused rather than buffered. */
export const MAX_BODY_BYTES = 26 * 1024 * 1024;

/**
 * Reads the whole request body.
 * @param {import('node:http').IncomingMessage} req
 * @returns {Promise<Buffer>}
 */
export function readRawBody(req) {
  return new Promise((resolve, reject) => {
    /** @type {Buffer[]} */
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) {
        reject(new ServiceError(413, 'payload_too_large', 'Dosya çok büyük.'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

/**
 * @typedef {{ name: string, filename?: string, contentType?: string, data: Buffer }} MultipartPart
 */

/**
 * Splits a multipart/form-data body into its parts.
 * @param {Buffer} raw
 * @param {string} contentType the request's Content-Type with its boundary
 * @returns {MultipartPart[]}
 */
export function parseMultipart(raw, contentType) {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType);
  if (!match) throw new ServiceError(400, 'invalid_multipart', 'Geçersiz form verisi.');
  const delimiter = Buffer.from(`--${match[1] ?? match[2]}`);
  /** @type {MultipartPart[]} */
  const parts = [];
  let start = raw.indexOf(delimiter);
  while (start !== -1) {
    const afterDelimiter = start + delimiter.length;
    // "--" right after a delimiter closes the body.
    if (raw.subarray(afterDelimiter, afterDelimiter + 2).toString() === '--') break;
    const next = raw.indexOf(delimiter, afterDelimiter);
    if (next === -1) break;
    // A part is CRLF, headers, CRLF CRLF, content, CRLF before the next delimiter.
    const part = raw.subarray(afterDelimiter + 2, next - 2);
    const headerEnd = part.indexOf('\r\n\r\n');
    if (headerEnd !== -1) {
      const headerText = part.subarray(0, headerEnd).toString('utf8');
      const disposition = /content-disposition:([^\r\n]*)/i.exec(headerText)?.[1] ?? '';
      const name = /\bname="([^"]*)"/i.exec(disposition)?.[1];
      const filename = /\bfilename="([^"]*)"/i.exec(disposition)?.[1];
      const type = /content-type:\s*([^\r\n]*)/i.exec(headerText)?.[1]?.trim();
      if (name !== undefined) {
        parts.push({ name, filename, contentType: type, data: Buffer.from(part.subarray(headerEnd + 4)) });
      }
    }
    start = next;
  }
  return parts;
}

/**
 * Turns a raw body into what handlers read: parsed JSON, multipart parts, text, or undefined.
 * @param {Buffer} raw
 * @param {string | undefined} contentType
 */
export function parseBody(raw, contentType = '') {
  if (raw.length === 0) return { kind: 'none', value: undefined };
  if (/^multipart\/form-data/i.test(contentType)) {
    return { kind: 'multipart', value: parseMultipart(raw, contentType) };
  }
  const text = raw.toString('utf8');
  if (/json/i.test(contentType)) {
    try {
      return { kind: 'json', value: JSON.parse(text) };
    } catch {
      throw new ServiceError(400, 'invalid_json', 'İstek gövdesi geçerli JSON değil.');
    }
  }
  return { kind: 'text', value: text };
}
