import X from 'lucide-react/icons/x';
import { useEffect } from 'preact/hooks';
import { LAYERS } from '../../ui';

/** The picture over the whole window; a click beside it, the close button or Escape closes it. */
export function ImageLightbox({ url, alt, onClose }: { url: string; alt: string; onClose: () => void }) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div
      data-part="lightbox"
      role="dialog"
      aria-modal="true"
      aria-label={alt}
      class="fixed inset-0 flex items-center justify-center bg-black/80 backdrop-blur-sm"
      style={{ zIndex: LAYERS.lightbox }}
      onClick={onClose}
    >
      <button type="button" aria-label="Kapat" class="absolute right-5 top-5 rounded-full bg-white/10 p-2 text-white hover:bg-white/20" onClick={onClose}>
        <X size={20} />
      </button>
      <img src={url} alt={alt} class="max-h-[88vh] max-w-[90vw] rounded-xl shadow-2xl" onClick={(e) => e.stopPropagation()} />
    </div>
  );
}
