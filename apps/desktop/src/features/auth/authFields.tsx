// Pieces of the sign-in screen's forms (the generic field and input come from the ui kit): the form
// frame, the e-mail field, the password field with its eye toggle, the error box and the back link.

import type { ComponentChildren } from 'preact';
import type { AuthState, PatchAuthState } from './authState';
import Eye from 'lucide-react/icons/eye';
import EyeOff from 'lucide-react/icons/eye-off';
import ArrowLeft from 'lucide-react/icons/arrow-left';
import { TextInput } from '../../ui';

/** A form that stays on the page: the screen's own action runs in place of the browser's submit. */
export function AuthForm({ onSubmit, children }: { onSubmit: () => void; children: ComponentChildren }) {
  return (
    <form
      class="flex flex-col gap-4"
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
    >
      {children}
    </form>
  );
}

export function EmailInput({ value, onValue }: { value: string; onValue: (value: string) => void }) {
  return <TextInput type="email" required autoComplete="email" placeholder="deniz@ornek.com" value={value} onValue={onValue} />;
}

/** The password that sign-in and registration share, with the one eye toggle both show. */
export function SharedPasswordInput({ state, patch, placeholder, errorLink }: { state: AuthState; patch: PatchAuthState; placeholder: string; errorLink?: ErrorLink }) {
  return (
    <PasswordInput
      errorLink={errorLink}
      placeholder={placeholder}
      value={state.password}
      onValue={(password) => patch({ password })}
      shown={state.passwordShown}
      onToggle={() => patch((s) => ({ passwordShown: !s.passwordShown }))}
    />
  );
}

export function PasswordInput({
  value,
  onValue,
  shown,
  onToggle,
  placeholder,
  errorLink,
}: {
  value: string;
  onValue: (value: string) => void;
  shown: boolean;
  onToggle: () => void;
  placeholder: string;
  errorLink?: ErrorLink;
}) {
  return (
    <span class="relative block">
      <TextInput
        {...errorLink}
        type={shown ? 'text' : 'password'}
        required
        autoComplete="current-password"
        placeholder={placeholder}
        value={value}
        onValue={onValue}
        class="pr-11"
      />
      <button
        type="button"
        aria-label={shown ? 'Şifreyi gizle' : 'Şifreyi göster'}
        class="absolute inset-y-0 right-0 flex w-11 items-center justify-center text-ink-soft"
                onClick={onToggle}
      >
        {shown ? <EyeOff size={18} /> : <Eye size={18} />}
      </button>
    </span>
  );
}

/** The error box's id: one form of the screen shows at a time, so one id serves them all. */
export const AUTH_ERROR_ID = 'auth-error';

export interface ErrorLink {
  'aria-invalid'?: boolean;
  'aria-describedby'?: string;
}

/**
 * What ties a sign-in field to the form's error, so a screen reader on it hears the error with it.
 * Only what the service refused is marked invalid: a network or a service that failed, or a ban,
 * judged nothing that was typed. The second factor's code is marked with the rest when the service
 * refused the sign-in it was part of; its own prompt concerns it alone.
 */
export function errorLink(state: Pick<AuthState, 'error' | 'errorAt'>, field: 'credentials' | 'code'): ErrorLink {
  if (!state.error) return {};
  if (field === 'credentials' && state.errorAt === 'code') return {};
  const invalid = field === 'code' ? state.errorAt !== null : state.errorAt === 'credentials';
  return invalid ? { 'aria-invalid': true, 'aria-describedby': AUTH_ERROR_ID } : { 'aria-describedby': AUTH_ERROR_ID };
}

export function ErrorBox({ text, children }: { text: string | null; children?: ComponentChildren }) {
  if (!text) return null;
  return (
    <div id={AUTH_ERROR_ID} role="alert" class="rounded-xl border border-rose-300 bg-rose-50 px-3.5 py-2.5 text-sm text-rose-700">
      <p>{text}</p>
      {children}
    </div>
  );
}

export function BackLink({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      class="flex items-center justify-center gap-1.5 text-sm font-medium text-ink-muted"
      onClick={onClick}
    >
      <ArrowLeft size={16} />
      {label}
    </button>
  );
}

export function TextLink({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" class="text-sm font-medium text-accent-text" onClick={onClick}>
      {label}
    </button>
  );
}
