// The e-mail verification code field keeps only what can be part of a code, so a pasted
// "123-456" or "Kod: 123 456" becomes "123456".

export const VERIFICATION_CODE_LENGTH = 6;

export function filterVerificationCode(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, VERIFICATION_CODE_LENGTH);
}

export function isCompleteVerificationCode(code: string): boolean {
  return new RegExp(`^\\d{${VERIFICATION_CODE_LENGTH}}$`).test(code);
}
