import { useState } from 'preact/hooks';
import { Button, Field, INPUT_CLASS, TextInput } from '../../../ui';
import { useSettingsActions, useSettingsStore } from '../settingsContext';

/** Name, phone and bio; filled once when the dialog opens. */
export function ProfileForm() {
  const { saveProfile } = useSettingsActions();
  const user = useSettingsStore((s) => s.user);
  const [displayName, setDisplayName] = useState(() => user?.display_name ?? '');
  const [bio, setBio] = useState(() => user?.bio ?? '');
  const [phone, setPhone] = useState('');
  const [saving, setSaving] = useState(false);

  const submit = async (event: Event) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    try {
      if (await saveProfile({ displayName, bio, phone })) setPhone('');
    } finally {
      setSaving(false);
    }
  };

  return (
    <form class="flex flex-col gap-3" onSubmit={submit} data-part="profile-form">
      <div class="grid grid-cols-1 gap-3 min-[40rem]:grid-cols-2">
        <Field label="Ad Soyad / Görünen Ad">
          <TextInput value={displayName} onValue={setDisplayName} />
        </Field>
        <Field label="İsteğe Bağlı Telefon Numarası">
          <TextInput
            type="tel"
            value={phone}
            placeholder={user?.has_phone ? 'Kayıtlı (güncellemek için yazın)' : '+90 5XX XXX XX XX'}
            onValue={setPhone}
          />
        </Field>
      </div>
      <Field label="Hakkımda">
        <textarea
          class={`${INPUT_CLASS} resize-none`}
          rows={2}
          value={bio}
          placeholder="Arkadaşlarının seni tanıması için kısa bir not yaz..."
          onInput={(e) => setBio(e.currentTarget.value)}
        />
      </Field>
      <div>
        <Button type="submit" variant="primary" disabled={saving}>
          {saving ? 'Kaydediliyor...' : 'Profili Kaydet'}
        </Button>
      </div>
    </form>
  );
}
