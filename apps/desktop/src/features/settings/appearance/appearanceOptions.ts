// The choices of the appearance tab, in the order the cards and buttons show them.

import type { ChatStyle, EntranceSoundId, ThemeId } from '../../../store';

export interface ThemeOption {
  id: ThemeId;
  label: string;
  subtitle: string | null;
  /** Preview colours: the palette's background, rail and accent. */
  bg: string;
  sidebar: string;
  accent: string;
}

export const themeOptions: readonly ThemeOption[] = [
  { id: 'cloud', label: 'Bulut Beyazı', subtitle: 'Ferah & Aydınlık', bg: '#f8fafd', sidebar: '#e9eff8', accent: '#4f46e5' },
  { id: 'sky', label: 'Gök Mavisi', subtitle: 'Buzul Ferahlığı', bg: '#f1f8ff', sidebar: '#d8ebfc', accent: '#0284c7' },
  { id: 'lavender', label: 'Lavanta Sabahı', subtitle: 'Yumuşak Pastel', bg: '#faf7ff', sidebar: '#ebe2fc', accent: '#7c3aed' },
  { id: 'twilight', label: 'Gece Mavisi', subtitle: 'Dengeli Akşam', bg: '#171f30', sidebar: '#101624', accent: '#7c83f5' },
  { id: 'sand', label: 'Sıcak Kum', subtitle: null, bg: '#fcf9f4', sidebar: '#eee5d8', accent: '#dd500c' },
];

export const chatStyleOptions: readonly { id: ChatStyle; title: string; description: string }[] = [
  { id: 'bubbles', title: 'Modern Baloncuklar', description: 'DM ve grup sohbetlerinde akıcı, renkli sohbet baloncukları' },
  { id: 'stream', title: 'Klasik Akış', description: 'Tüm sohbetlerde sola hizalı kompakt mesaj akışı' },
];

export const entranceSoundOptions: readonly { id: EntranceSoundId; label: string }[] = [
  { id: 'default', label: 'Klasik Tomiza' },
  { id: 'aurora', label: 'Aurora Akoru' },
  { id: 'cyber', label: 'Cyber Pulse' },
  { id: 'crystal', label: 'Kristal Çan' },
  { id: 'none', label: 'Sessiz' },
];
