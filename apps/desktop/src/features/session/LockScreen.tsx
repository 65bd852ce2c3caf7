// The app lock: everything signed in keeps running behind it; only the right PIN lifts it.
// There is no attempt counter and no delay, as the lock guards a desktop that is already the
// user's own session.

import { useEffect, useRef, useState } from 'preact/hooks';
import LockIcon from 'lucide-react/icons/lock';
import { useLockActions } from './lockContext';

export function LockScreen() {
  const { unlock } = useLockActions();
  const [pin, setPin] = useState('');
  const [checking, setChecking] = useState(false);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => field.current?.focus(), []);

  const submit = async (event: Event) => {
    event.preventDefault();
    if (checking) return;
    setChecking(true);
    const unlocked = await unlock(pin);
    setChecking(false);
    if (unlocked) setPin('');
  };

  return (
    <div class="relative flex h-full w-full items-center justify-center p-6" data-screen="lock">
      <form class="t-card t-animate-enter flex w-full max-w-[20rem] flex-col items-center gap-4 rounded-3xl p-7" onSubmit={submit}>
        <span class="flex h-12 w-12 items-center justify-center rounded-2xl bg-accent-soft text-accent-text">
          <LockIcon size={24} />
        </span>
        <h1 class="font-display text-lg font-bold">Tomiza Sohbet Kilidi</h1>
        <input
          ref={field}
          type="password"
          autoComplete="off"
          class="t-input w-full rounded-xl px-3.5 py-2.5 text-center text-sm"
          aria-label="PIN kodu"
          placeholder="PIN kodunuzu girin"
          value={pin}
          onInput={(event) => setPin(event.currentTarget.value)}
        />
        <button type="submit" class="t-btn-primary w-full rounded-xl px-4 py-2.5 text-sm font-semibold" disabled={checking}>
          Kilidi Aç
        </button>
      </form>
    </div>
  );
}
