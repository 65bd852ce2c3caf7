import { MessageCircle } from 'lucide-react';
import { create } from 'zustand';
import { Room } from 'livekit-client';

const useDemo = create<{ n: number }>(() => ({ n: 1 }));

export function Stroke() {
  const n = useDemo((s) => s.n);
  return <div><MessageCircle size={16} /> {n} {typeof Room}</div>;
}
