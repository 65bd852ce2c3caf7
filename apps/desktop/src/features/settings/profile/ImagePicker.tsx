import type { Ref } from 'preact';

export const PROFILE_IMAGE_TYPES = 'image/png,image/jpeg,image/webp,image/gif';

/**
 * A hidden file picker for a profile picture. Its value is reset after each choice, so choosing
 * the same file again starts a new upload.
 */
export function ImagePicker({ inputRef, onPick, label }: { inputRef: Ref<HTMLInputElement>; onPick: (file: File) => void; label: string }) {
  return (
    <input
      ref={inputRef}
      type="file"
      accept={PROFILE_IMAGE_TYPES}
      aria-label={label}
      class="hidden"
      onChange={(event) => {
        const input = event.currentTarget;
        const file = input.files?.[0];
        input.value = '';
        if (file) onPick(file);
      }}
    />
  );
}
