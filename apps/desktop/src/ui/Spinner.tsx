export function Spinner({ size = 18, label = 'Yükleniyor...' }: { size?: number; label?: string }) {
  return (
    <span
      role="status"
      aria-label={label}
      class="inline-block animate-spin rounded-full border-2 border-line-strong border-t-accent"
      style={{ width: `${size}px`, height: `${size}px` }}
    />
  );
}
