import { useState } from 'preact/hooks';
import Lock from 'lucide-react/icons/lock';
import { Button, Field, TextInput } from '../../../ui';
import { useSettingsActions } from '../settingsContext';
import { MIN_PASSWORD_LENGTH } from './profileForm';

export function PasswordForm() {
  const { changePassword } = useSettingsActions();
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [repeat, setRepeat] = useState('');
  const [changing, setChanging] = useState(false);

  const submit = async (event: Event) => {
    event.preventDefault();
    if (changing) return;
    setChanging(true);
    try {
      if (await changePassword(current, next, repeat)) {
        setCurrent('');
        setNext('');
        setRepeat('');
      }
    } finally {
      setChanging(false);
    }
  };

  // Each field keeps a label of its own: once typed into, three password boxes look alike.
  const field = (label: string, value: string, set: (v: string) => void, placeholder: string, minLength?: number) => (
    <Field label={label}>
      <TextInput
        type="password"
        required
        minLength={minLength}
        autoComplete={minLength ? 'new-password' : 'current-password'}
        value={value}
        placeholder={placeholder}
        onValue={set}
      />
    </Field>
  );

  return (
    <form class="flex flex-col gap-3 border-t border-line pt-4" onSubmit={submit} data-part="password-form">
      <h3 class="flex items-center gap-2 font-display text-sm font-bold text-ink">
        <Lock size={16} /> Şifre Değiştir
      </h3>
      <div class="grid grid-cols-1 gap-3 min-[40rem]:grid-cols-3">
        {field('Mevcut Şifre', current, setCurrent, 'Mevcut şifreniz')}
        {field('Yeni Şifre', next, setNext, 'Yeni şifre (min. 8)', MIN_PASSWORD_LENGTH)}
        {field('Yeni Şifre (Tekrar)', repeat, setRepeat, 'Yeni şifre tekrar', MIN_PASSWORD_LENGTH)}
      </div>
      <div>
        <Button type="submit" disabled={changing}>
          {changing ? 'Güncelleniyor...' : 'Şifreyi Güncelle'}
        </Button>
      </div>
    </form>
  );
}
