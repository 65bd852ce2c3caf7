// @ts-check
/**
 * A refusal the fake service answers with the service's error body {code, message}.
 * Route handlers throw it; the HTTP layer turns it into the response.
 */
export class ServiceError extends Error {
  /**
   * @param {number} status HTTP status
   * @param {string} code machine-readable code the client may branch on
   * @param {string} message human text the client shows unchanged
   */
  constructor(status, code, message) {
    super(message);
    this.status = status;
    this.code = code;
  }
}

/** @param {string} what */
export const notFound = (what = 'Kayıt bulunamadı.') => new ServiceError(404, 'not_found', what);
/** @param {string} message */
export const badRequest = (message) => new ServiceError(400, 'validation_error', message);
export const forbidden = (message = 'Bu işlem için yetkin yok.') => new ServiceError(403, 'forbidden', message);
export const unauthorized = (message = 'Oturum geçersiz veya süresi dolmuş.') =>
  new ServiceError(401, 'unauthorized', message);
