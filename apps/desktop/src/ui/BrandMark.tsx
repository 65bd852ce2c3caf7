// The product's logo: a rounded gradient square with the initial drawn as a white stroke.

import { useId } from 'preact/hooks';

interface BrandMarkProps {
  /** Width and height in pixels. */
  size?: number;
}

export function BrandMark({ size = 36 }: BrandMarkProps) {
  // Each mark names its own gradient: with one shared id, a mark hidden by the layout (such as
  // the brand panel's on a narrow window) would take the gradient of every other mark with it.
  const gradientId = `tomiza-mark-bg-${useId()}`;
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 48 48"
      role="img"
      aria-label="Tomiza"
      xmlns="http://www.w3.org/2000/svg"
    >
      <defs>
        <linearGradient id={gradientId} x1="2" y1="2" x2="46" y2="46" gradientUnits="userSpaceOnUse">
          <stop offset="0%" stop-color="#4F46E5" />
          <stop offset="55%" stop-color="#0EA5E9" />
          <stop offset="100%" stop-color="#10B981" />
        </linearGradient>
      </defs>
      <rect x="2" y="2" width="44" height="44" rx="14" fill={`url(#${gradientId})`} />
      <path
        d="M14.5 21.5h19M24 21.5v13"
        fill="none"
        stroke="#fff"
        stroke-width="4.2"
        stroke-linecap="round"
        stroke-linejoin="round"
      />
      <circle cx="24" cy="14.5" r="2.6" fill="#fff" opacity="0.92" />
    </svg>
  );
}
