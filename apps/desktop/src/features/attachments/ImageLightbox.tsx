import { Dialog, LAYERS } from '../../ui';

/**
 * The picture over the whole window; a click beside it, the close button or Escape closes it. It
 * is drawn in the page's overlay layer: a message row that skips painting while it is not hovered
 * must not hold it.
 */
export function ImageLightbox({ url, alt, onClose }: { url: string; alt: string; onClose: () => void }) {
  return (
    <Dialog title={alt} onClose={onClose} layer={LAYERS.lightbox} look="viewer" portal name="lightbox">
      <img data-part="lightbox-image" src={url} alt={alt} class="max-h-[88vh] max-w-[90vw] rounded-xl shadow-2xl" />
    </Dialog>
  );
}
