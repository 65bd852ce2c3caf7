import type { OwnedCosmetic } from './profileForm';
import { OwnedCosmeticsBox } from './OwnedCosmeticsBox';
import { PasswordForm } from './PasswordForm';
import { ProfileForm } from './ProfileForm';
import { ProfileHeaderCard } from './ProfileHeaderCard';

export function ProfileTab({ ownedCosmetics, onOwnedCosmetics }: { ownedCosmetics: OwnedCosmetic[]; onOwnedCosmetics: (items: OwnedCosmetic[]) => void }) {
  return (
    <div class="flex flex-col gap-4">
      <ProfileHeaderCard />
      <OwnedCosmeticsBox items={ownedCosmetics} onItems={onOwnedCosmetics} />
      <ProfileForm />
      <PasswordForm />
    </div>
  );
}
