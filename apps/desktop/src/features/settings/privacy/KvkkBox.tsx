import { useState } from 'preact/hooks';
import Download from 'lucide-react/icons/download';
import Trash2 from 'lucide-react/icons/trash-2';
import { Button, Field, TextInput } from '../../../ui';
import { useSettingsActions } from '../settingsContext';
import { SettingsBox } from '../SettingsBox';

/** The personal-data download and the deletion of the account. */
export function KvkkBox() {
  const { deleteAccount, exportPersonalData } = useSettingsActions();
  const [password, setPassword] = useState('');
  const [phrase, setPhrase] = useState('');
  return (
    <SettingsBox title="KVKK Veri Hakları">
      <Button onClick={exportPersonalData}>
        <Download size={15} /> Verilerimi İndir (JSON)
      </Button>
      <div class="mt-4 border-t border-line pt-4">
        <h4 class="flex items-center gap-2 text-sm font-bold text-danger">
          <Trash2 size={15} /> Hesabımı Kalıcı Sil
        </h4>
        <div class="mt-2 grid grid-cols-1 gap-2 min-[40rem]:grid-cols-2">
          <Field label="Mevcut Şifre">
            <TextInput type="password" autoComplete="current-password" value={password} placeholder="Mevcut şifreniz" onValue={setPassword} />
          </Field>
          <Field label="Onay İfadesi">
            <TextInput value={phrase} placeholder="Onay için: HESABIMI SIL" onValue={setPhrase} />
          </Field>
        </div>
        <Button variant="danger" class="mt-3" onClick={() => deleteAccount(password, phrase)}>
          Hesabımı Kalıcı Olarak Sil
        </Button>
      </div>
    </SettingsBox>
  );
}
