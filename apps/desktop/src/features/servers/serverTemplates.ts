import type { ServerTemplate } from '../../api/endpoints';

export interface TemplateCard {
  id: ServerTemplate;
  title: string;
  description: string;
}

/** The service builds each template's channels; the dialog sends only the id. */
export const serverTemplates: TemplateCard[] = [
  { id: 'gaming', title: '🎮 Oyun Ekibi', description: 'Taktik, klip ve dereceli ses odaları' },
  { id: 'study', title: '📚 Sınıf / Ders', description: 'Not paylaşım, soru-çözüm ve kütüphane' },
  { id: 'creator', title: '🎥 Yayıncı Topluluğu', description: 'Duyuru, sahne ve abone odaları' },
  { id: 'dev', title: '💻 Yazılım Ekibi', description: 'Kod inceleme ve pair-programming' },
];
