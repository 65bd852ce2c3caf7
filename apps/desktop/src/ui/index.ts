// The domain-free kit every screen builds on. Nothing here knows about the store, the service or
// any feature; lint keeps it that way.
export { useGuardedSubmit } from './useGuardedSubmit';
export { Button, useGuardedPress, type ButtonProps, type ButtonVariant, type ButtonSize } from './Button';
export { IconButton, type IconButtonProps } from './IconButton';
export { Field, RefusalNote, useFieldLabelledBy } from './Field';
export { TextInput, INPUT_CLASS, type TextInputProps } from './TextInput';
export { useFieldValidity, useRefusal } from './useFieldValidity';
export { Toggle } from './Toggle';
export { Tabs, TabPanel, tabId, tabPanelId, type TabItem } from './Tabs';
export { itemName } from './itemName';
export { usePanelFocus, firstFocusTarget, type PanelFocus } from './usePanelFocus';
export { useScrollEdges, scrollEdges, scrollToClear, thumbPlace, SCROLL_FADE_PX, type ScrollEdges } from './useScrollEdges';
export { focusFirst, focusIsLost, keepFocusFromFalling, recoverFocus } from './lostFocus';
export { focusBeyond, isTabbable, tabbablesIn } from './tabOrder';
export { rovingTarget, rovingGroupKeys, isPlainKey, type RovingOptions } from './roving';
export { Dialog, LAYERS, type DialogProps } from './Dialog';
export { dialogOpenAbove, useDialogOpen } from './dialogStack';
export { OverlayLayer, overlayRoot } from './OverlayLayer';
export { Menu, type MenuItem } from './Menu';
export { Tooltip, type TooltipSide } from './Tooltip';
export { Spinner } from './Spinner';
export { EmptyState } from './EmptyState';
export { BrandMark } from './BrandMark';
